import type { Command } from '@/versions/command'
import { institutionColumns, type InstitutionFields } from './institutionFields'

export type CreateInstitutionArgs = InstitutionFields & { name: string }

export const createInstitution: Command<CreateInstitutionArgs, string> = {
  type: 'institution.create',
  label: ({ name }) => `Instelling toegevoegd: ${name.trim()}`,
  run(args, tx) {
    const id = tx.newId()
    tx.insert('institutions', { id, kind: 'church', ...institutionColumns(args) })
    return id
  },
}
