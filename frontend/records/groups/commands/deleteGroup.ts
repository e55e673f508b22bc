import type { Command } from '@/versions/command'

/** Removes the group after its member rows, each logged, so one undo restores it whole. */
export const deleteGroup: Command<{ id: string }, void> = {
  type: 'group.delete',
  label: () => 'Groep verwijderd',
  async run({ id }, tx) {
    tx.deleteRead('group_members', await tx.query('SELECT * FROM group_members WHERE group_id = ?', [id]))
    await tx.delete('groups', id)
  },
}
