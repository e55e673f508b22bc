import type { Command } from '@/versions/command'
import { distinct, memberRowsAmong } from '../memberRows'
import type { GroupMembersArgs } from './addGroupMembers'

/** Takes the persons out of the group; every one of them must be a member. */
export const removeGroupMembers: Command<GroupMembersArgs, void> = {
  type: 'group.removeMembers',
  label: ({ personIds }) => `${personIds.length} personen uit groep gehaald`,
  async run({ groupId, personIds }, tx) {
    const wanted = distinct(personIds)
    await memberRowsAmong(tx, groupId, wanted)
    // A person who is no member has no remembered row: the delete refuses it.
    for (const personId of wanted) await tx.delete('group_members', [groupId, personId])
  },
}
