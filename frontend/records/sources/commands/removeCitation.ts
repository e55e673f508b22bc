import { removeCitations } from '@/records/dependants'
import type { Command } from '@/versions/command'

export const removeCitation: Command<{ id: string }, void> = {
  type: 'citation.remove',
  label: () => 'Bronvermelding verwijderd',
  async run({ id }, tx) {
    const citation = await tx.get('citations', id)
    if (!citation) throw new Error(`delete: citations ${id} does not exist`)
    await removeCitations(tx, [citation])
  },
}
