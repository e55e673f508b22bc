import { rowKey } from '@/tree/rowKeys'
import type { Command } from '@/versions/command'
import { distinct, memberRowsAmong } from '../memberRows'
import type { GroupMembersArgs } from './addGroupMembers'

/** Takes the persons out of the group; every one of them must be a member. */
export const removeGroupMembers: Command<GroupMembersArgs, void> = {
  type: 'group.removeMembers',
  label: ({ personIds }) => `${personIds.length} personen uit groep gehaald`,
  async run({ groupId, personIds }, tx) {
    const wanted = distinct(personIds)
    const rows = await memberRowsAmong(tx, groupId, wanted)
    const members = new Set(rows.map((row) => row.person_id))
    const stranger = wanted.find((personId) => !members.has(personId))
    if (stranger !== undefined) throw new Error(`delete: group_members ${rowKey('group_members', [groupId, stranger])} does not exist`)
    tx.deleteRead('group_members', rows)
  },
}
