import { removeDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'

/** The facts that named the institution stay, without it. */
export const deleteInstitution: Command<{ id: string }, void> = {
  type: 'institution.delete',
  label: () => 'Instelling verwijderd',
  async run({ id }, tx) {
    tx.updateRead('facts', await tx.query('SELECT * FROM facts WHERE institution_id = ?', [id]), { institution_id: null })
    await removeDependants(tx, 'institution', [id])
    await tx.delete('institutions', id)
  },
}
