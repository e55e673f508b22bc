import type { Command } from '@/versions/command'

export const removeVariant: Command<{ id: string }, void> = {
  type: 'thesaurus.remove',
  label: () => 'Variant verwijderd',
  async run({ id }, tx) {
    await tx.delete('name_variants', id)
  },
}
