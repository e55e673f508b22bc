import { assertTargetExists } from '@/records/recordTargets'
import type { Command } from '@/versions/command'
import { linkProvider } from '../linkSites'
import { checkedWebAddress } from '../webAddress'
import { trimmedOrNull } from './linkTexts'

export interface AddLinkArgs {
  targetType: string
  targetId: string
  url: string
  title?: string | null
}

export const addLink: Command<AddLinkArgs, string> = {
  type: 'link.add',
  label: ({ url }) => `Link toegevoegd: ${url}`,
  async run({ targetType, targetId, url, title }, tx) {
    const address = checkedWebAddress(url)
    await assertTargetExists(tx, targetType, targetId)
    const [{ top }] = await tx.query<{ top: number | null }>('SELECT MAX(sort_order) AS top FROM links WHERE target_type = ? AND target_id = ?', [
      targetType,
      targetId,
    ])
    const id = tx.newId()
    tx.insert('links', {
      id,
      target_type: targetType,
      target_id: targetId,
      url: address,
      title: trimmedOrNull(title),
      provider: linkProvider(address),
      sort_order: top === null ? 0 : top + 1,
    })
    return id
  },
}
