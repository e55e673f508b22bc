import type { Command } from '@/versions/command'
import { missingName } from './nameInput'

export const setPrimaryName: Command<{ id: string }, void> = {
  type: 'name.setPrimary',
  label: () => 'Hoofdnaam gewijzigd',
  async run({ id }, tx) {
    const name = await tx.get('names', id)
    if (!name) throw missingName(id)
    const others = await tx.query<{ id: string }>('SELECT id FROM names WHERE person_id = ? AND is_primary = 1 AND id <> ?', [name.person_id, id])
    for (const other of others) await tx.update('names', other.id, { is_primary: 0 })
    await tx.update('names', id, { is_primary: 1 })
  },
}
