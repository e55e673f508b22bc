import type { Command } from '@/versions/command'
import type { VariantKind } from '../thesaurusData'

export interface RemoveVariantGroupArgs {
  kind: VariantKind
  canonical: string
}

/** Removes every spelling of the group, built-in ones too; an unknown group changes nothing. */
export const removeVariantGroup: Command<RemoveVariantGroupArgs, void> = {
  type: 'thesaurus.removeGroup',
  label: ({ canonical }) => `Groep verwijderd: ${canonical}`,
  async run({ kind, canonical }, tx) {
    tx.deleteRead('name_variants', await tx.query('SELECT * FROM name_variants WHERE kind = ? AND canonical = ?', [kind, canonical]))
  },
}
