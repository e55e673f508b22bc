import type { Command } from '@/versions/command'
import { removeParentLink } from '../familyLinks'
import { parentLinkOf } from './parentLinkOf'

export interface ParentLinkArgs {
  childId: string
  parentId: string
}

export const removeParent: Command<ParentLinkArgs, void> = {
  type: 'family.removeParent',
  label: () => 'Ouder ontkoppeld',
  async run({ childId, parentId }, tx) {
    const link = await parentLinkOf(tx, childId, parentId)
    await removeParentLink(tx, String(link.id))
  },
}
