import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'

export interface UpdatePersonFieldsArgs {
  id: string
  sex?: string
  living?: boolean | null
  stillborn?: boolean
  privacy?: string
  excludeFromChecks?: boolean
}

const flag = (value: boolean) => (value ? 1 : 0)

/** Gives the columns of the patch, also those whose value did not change. */
export const updatePersonFields: Command<UpdatePersonFieldsArgs, string[]> = {
  type: 'person.updateFields',
  label: (_args, _context, written) => `Persoonsgegevens gewijzigd (${written.join(', ')})`,
  async run(args, tx) {
    const patch: Row = {}
    if (args.sex !== undefined) patch.sex = args.sex
    if (args.living !== undefined) patch.living = args.living === null ? null : flag(args.living)
    if (args.stillborn !== undefined) patch.stillborn = flag(args.stillborn)
    if (args.privacy !== undefined) patch.privacy = args.privacy
    if (args.excludeFromChecks !== undefined) patch.exclude_from_checks = flag(args.excludeFromChecks)
    await tx.update('persons', args.id, patch)
    return Object.keys(patch)
  },
}
