import { removeCitations, removeDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'

export interface DeleteSourceArgs {
  id: string
  /** Only for the label. */
  title?: string
}

/** Removes the source with its citations, what hangs on those, and what hangs on the source itself. */
export const deleteSource: Command<DeleteSourceArgs, void> = {
  type: 'source.delete',
  label: ({ title }) => (title ? `Bron verwijderd: ${title}` : 'Bron verwijderd'),
  async run({ id }, tx) {
    await removeCitations(tx, await tx.query('SELECT * FROM citations WHERE source_id = ? ORDER BY sort_order, id', [id]))
    await removeDependants(tx, 'source', [id])
    await tx.delete('sources', id)
  },
}
