import type { Command } from '@/versions/command'
import { removeFacts } from './removeFacts'

export interface DeleteFactArgs {
  id: string
  typeLabel?: string
}

export const deleteFact: Command<DeleteFactArgs, void> = {
  type: 'fact.delete',
  label: ({ typeLabel }) => `${typeLabel ?? 'Feit'} verwijderd`,
  async run({ id }, tx) {
    if (!(await tx.get('facts', id))) throw new Error(`delete: facts ${id} does not exist`)
    await removeFacts(tx, [id])
  },
}
