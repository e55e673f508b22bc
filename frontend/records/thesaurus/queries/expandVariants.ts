import { foldText } from '@/records/names'
import type { TreeDb } from '@/tree/TreeDb'
import { variantKinds, type VariantKind } from '../thesaurusData'

/**
 * The folded spellings that belong with the name: the name itself first, then every
 * spelling of each group of the given kinds that holds the name, in the order found.
 */
export async function expandVariants(db: Pick<TreeDb, 'query'>, name: string, kinds: readonly VariantKind[] = variantKinds): Promise<string[]> {
  const folded = foldText(name)
  const found = new Set([folded])
  for (const kind of kinds) {
    // NOCASE compares ASCII letters only, as the folded name's letters are compared.
    const rows = await db.query<{ canonical: string; variant: string }>(
      'SELECT canonical, variant FROM name_variants WHERE kind = ? AND canonical IN ' +
        '(SELECT canonical FROM name_variants WHERE kind = ? AND (variant = ? COLLATE NOCASE OR canonical = ? COLLATE NOCASE)) ORDER BY rowid',
      [kind, kind, folded, folded],
    )
    for (const row of rows) {
      found.add(foldText(row.canonical))
      found.add(foldText(row.variant))
    }
  }
  return [...found]
}
