import type { TreeDb } from '@/tree/TreeDb'
import type { ThesaurusData, VariantKind } from '../thesaurusData'

export interface ThesaurusGroup {
  kind: VariantKind
  canonical: string
  /** Every spelling of the group, its own row for the canonical spelling included. */
  variants: { id: string; variant: string; builtin: boolean }[]
}

interface VariantRow {
  id: string
  kind: VariantKind
  canonical: string
  variant: string
  is_builtin: number
  [column: string]: string | number
}

/** Every group, by kind and canonical spelling, its spellings in text order. */
export async function listThesaurus(db: Pick<TreeDb, 'query'>): Promise<ThesaurusGroup[]> {
  const rows = await db.query<VariantRow>('SELECT id, kind, canonical, variant, is_builtin FROM name_variants ORDER BY kind, canonical, variant')
  const groups: ThesaurusGroup[] = []
  for (const row of rows) {
    let group = groups.at(-1)
    if (!group || group.kind !== row.kind || group.canonical !== row.canonical) {
      group = { kind: row.kind, canonical: row.canonical, variants: [] }
      groups.push(group)
    }
    group.variants.push({ id: row.id, variant: row.variant, builtin: row.is_builtin === 1 })
  }
  return groups
}

/** The whole thesaurus in its exchange form, built-in groups included. */
export async function exportThesaurus(db: Pick<TreeDb, 'query'>): Promise<Required<ThesaurusData>> {
  const data: Required<ThesaurusData> = { given: [], surname: [], place: [] }
  for (const { kind, canonical, variants } of await listThesaurus(db)) {
    data[kind].push([canonical, ...variants.map(({ variant }) => variant).filter((variant) => variant !== canonical)])
  }
  return data
}
