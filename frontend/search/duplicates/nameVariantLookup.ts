// Spelling variants of given names and surnames from the thesaurus, read once per scan:
// every spelling of a group leads to its main spelling, all folded.
import { foldText } from '@/records/names'
import type { TreeDb } from '@/tree/TreeDb'

export type LookupKind = 'given' | 'surname'

/** The folded main spelling of a folded name, or the name itself when it is no known variant. */
export type NameVariantLookup = (kind: LookupKind, folded: string) => string

export function variantLookupOf(rows: readonly { kind: string; canonical: string; variant: string }[]): NameVariantLookup {
  const canonicalOf = new Map<string, string>()
  for (const { kind, canonical, variant } of rows) {
    if (kind !== 'given' && kind !== 'surname') continue
    const main = foldText(canonical)
    // A spelling in several groups belongs to the one read last.
    canonicalOf.set(`${kind}\u0000${main}`, main)
    canonicalOf.set(`${kind}\u0000${foldText(variant)}`, main)
  }
  return (kind, folded) => canonicalOf.get(`${kind}\u0000${folded}`) ?? folded
}

export async function nameVariantLookup(db: Pick<TreeDb, 'query'>): Promise<NameVariantLookup> {
  return variantLookupOf(
    await db.query<{ kind: string; canonical: string; variant: string }>(
      "SELECT kind, canonical, variant FROM name_variants WHERE kind IN ('given', 'surname') ORDER BY rowid",
    ),
  )
}
