import type { Command } from '@/versions/command'
import { dateSuffix, factColumns, type FactInput } from './factInput'

export interface UpdateFactArgs extends FactInput {
  id: string
  typeLabel?: string
}

export const updateFact: Command<UpdateFactArgs, void> = {
  type: 'fact.update',
  label: ({ typeLabel, date }) => `${typeLabel ?? 'Feit'} gewijzigd${dateSuffix(date)}`,
  async run(args, tx) {
    await tx.update('facts', args.id, factColumns(args))
  },
}
