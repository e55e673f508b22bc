import type { Command } from '@/versions/command'
import { parentLinkOf } from './parentLinkOf'
import type { ParentLinkArgs } from './removeParent'

export interface UpdateParentLinkArgs extends ParentLinkArgs {
  type?: string
  certainty?: number
}

/** Writes only what differs from the stored link; an unchanged link leaves no entry. */
export const updateParentLink: Command<UpdateParentLinkArgs, void> = {
  type: 'family.updateParentLink',
  label: () => 'Ouder-kindrelatie gewijzigd',
  async run({ childId, parentId, type, certainty }, tx) {
    const link = await parentLinkOf(tx, childId, parentId)
    tx.updateRead('parent_child', [link], { type, certainty })
  },
}
