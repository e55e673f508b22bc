import type { Command } from '@/versions/command'
import { institutionColumns, type InstitutionFields } from './institutionFields'

export type UpdateInstitutionArgs = InstitutionFields & { id: string }

export const updateInstitution: Command<UpdateInstitutionArgs, void> = {
  type: 'institution.update',
  label: () => 'Instelling gewijzigd',
  async run({ id, ...fields }, tx) {
    await tx.update('institutions', id, institutionColumns(fields))
  },
}
