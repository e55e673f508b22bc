import type { Command } from '@/versions/command'
import { isVariantKind, type VariantKind } from '../thesaurusData'

export interface AddVariantArgs {
  kind: VariantKind
  canonical: string
  variant: string
}

/** Adds a spelling to a group, and the group's own row when it is new; a blank spelling does nothing. */
export const addVariant: Command<AddVariantArgs, void> = {
  type: 'thesaurus.add',
  label: ({ canonical, variant }) => `Variant toegevoegd: ${variant} → ${canonical}`,
  async run({ kind, canonical, variant }, tx) {
    if (!isVariantKind(kind)) throw new Error(`unknown variant kind: ${kind}`)
    const main = canonical.trim()
    const spelling = variant.trim()
    if (main === '' || spelling === '') return
    const present = await tx.query<{ variant: string }>('SELECT variant FROM name_variants WHERE kind = ? AND canonical = ? AND variant IN (?, ?)', [
      kind,
      main,
      main,
      spelling,
    ])
    const known = new Set(present.map((row) => row.variant))
    for (const text of new Set([main, spelling])) {
      if (!known.has(text)) tx.insert('name_variants', { id: tx.newId(), kind, canonical: main, variant: text, is_builtin: 0 })
    }
  },
}
