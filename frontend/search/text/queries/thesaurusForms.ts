// The thesaurus spellings of every typed word, read in one query: for each word the
// folded spellings of every group (given names, surnames, places) that holds it.
import { foldText } from '@/records/names'
import { variantKinds } from '@/records/thesaurus/thesaurusData'
import type { TreeDb } from '@/tree/TreeDb'

interface FormRow {
  word: string
  canonical: string
  variant: string
  [column: string]: string
}

// The database's lower() folds A to Z only, so a stored spelling with accents is
// found only when its lower-cased form is the folded word itself.
const formsSql = (words: number) =>
  `WITH words(word) AS (VALUES ${Array.from({ length: words }, () => '(?)').join(', ')}), ` +
  'groups AS (SELECT DISTINCT w.word, g.kind, g.canonical FROM words w JOIN name_variants g ' +
  'ON lower(g.variant) = w.word OR lower(g.canonical) = w.word) ' +
  'SELECT groups.word, v.canonical, v.variant FROM groups JOIN name_variants v ON v.kind = groups.kind AND v.canonical = groups.canonical ' +
  `ORDER BY CASE groups.kind ${variantKinds.map((kind, i) => `WHEN '${kind}' THEN ${i}`).join(' ')} END, v.rowid`

/** For each word: its folded form first, then each folded spelling of its groups once, kinds in thesaurus order. */
export async function thesaurusForms(db: Pick<TreeDb, 'query'>, words: readonly string[]): Promise<Map<string, string[]>> {
  const folded = [...new Set(words.map(foldText))]
  const forms = new Map(folded.map((word) => [word, new Set([word])]))
  if (folded.length === 0) return new Map()
  for (const row of await db.query<FormRow>(formsSql(folded.length), folded)) {
    forms.get(row.word)!.add(foldText(row.canonical)).add(foldText(row.variant))
  }
  return new Map([...forms].map(([word, set]) => [word, [...set]]))
}
