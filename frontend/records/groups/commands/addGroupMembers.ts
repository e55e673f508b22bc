import type { Command } from '@/versions/command'
import { addMemberRows, assertGroupExists } from '../memberRows'

export interface GroupMembersArgs {
  groupId: string
  personIds: string[]
}

/** Adds the persons not yet in the group; gives how many were added. */
export const addGroupMembers: Command<GroupMembersArgs, number> = {
  type: 'group.addMembers',
  label: ({ personIds }) => `${personIds.length} personen aan groep toegevoegd`,
  async run({ groupId, personIds }, tx) {
    await assertGroupExists(tx, groupId)
    return addMemberRows(tx, groupId, personIds)
  },
}
