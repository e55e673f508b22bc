import { nextSortOrder } from '@/records/sortOrder'
import { trimmedOrNull } from '@/records/textFields'
import type { Command } from '@/versions/command'
import { linkProvider } from '../linkSites'
import { checkedWebAddress } from '../webAddress'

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
    const sortOrder = await nextSortOrder(tx, 'links', targetType, targetId)
    const id = tx.newId()
    tx.insert('links', {
      id,
      target_type: targetType,
      target_id: targetId,
      url: address,
      title: trimmedOrNull(title),
      provider: linkProvider(address),
      sort_order: sortOrder,
    })
    return id
  },
}
