import { removeDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'
import { displayNameOf, missingName } from './nameInput'

export const removeName: Command<{ id: string }, string> = {
  type: 'name.remove',
  label: (_args, _context, removed) => `Naam verwijderd: ${removed}`.trim(),
  async run({ id }, tx) {
    const name = await tx.get('names', id)
    if (!name) throw missingName(id)
    // Dependants first, row by row, so that undo can bring every one back.
    await removeDependants(tx, 'name', [id])
    await tx.delete('names', id)
    if (name.is_primary === 1) {
      const [successor] = await tx.query<{ id: string }>('SELECT id FROM names WHERE person_id = ? AND id <> ? ORDER BY sort_order, id LIMIT 1', [
        name.person_id,
        id,
      ])
      if (successor) await tx.update('names', successor.id, { is_primary: 1 })
    }
    return displayNameOf(name)
  },
}
