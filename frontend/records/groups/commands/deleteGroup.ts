import type { Command } from '@/versions/command'

/** Removes the group after its member rows, each logged, so one undo restores it whole. */
export const deleteGroup: Command<{ id: string }, void> = {
  type: 'group.delete',
  label: () => 'Groep verwijderd',
  async run({ id }, tx) {
    const members = await tx.query<{ group_id: string; person_id: string }>('SELECT * FROM group_members WHERE group_id = ?', [id])
    tx.remember('group_members', members)
    for (const member of members) await tx.delete('group_members', [member.group_id, member.person_id])
    await tx.delete('groups', id)
  },
}
