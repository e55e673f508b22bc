// The thesaurus spellings of every typed word, read in one query: for each word the
// folded spellings of every group (given names, surnames, places) that holds it, less
// those the tree's index cannot match.
import { foldText } from '@/records/names'
import { variantKinds } from '@/records/thesaurus/thesaurusData'
import type { TreeDb } from '@/tree/TreeDb'

interface FormRow {
  word: string
  canonical: string
  variant: string
  canonical_missing: number | null
  variant_missing: number | null
  [column: string]: string | number | null
}

// A spelling's words as the search splits them, where the database can tell: its lower() folds
// A to Z only, so only a spelling of those letters, blanks, hyphens, apostrophes and points is split.
const wordsOf = (column: string) => `replace(replace(replace(lower(${column}), '-', ' '), '''', ' '), '.', ' ')`

// How many of a spelling's words the index lacks, or NULL when the database cannot split it so:
// such a spelling is kept. temp.search_vocabulary holds the instances of the index's words, so a
// word is held when it has a first one.
const missingWords = (column: string) =>
  `CASE WHEN ${wordsOf(column)} GLOB '*[^a-z ]*' THEN NULL ELSE ` +
  `(SELECT count(*) FROM json_each('["' || replace(${wordsOf(column)}, ' ', '","') || '"]') AS part ` +
  `WHERE part.value <> '' AND NOT EXISTS (SELECT 1 FROM temp.search_vocabulary AS held WHERE held.term = part.value)) END`

// The database's lower() folds A to Z only, so a stored spelling with accents is
// found only when its lower-cased form is the folded word itself.
const formsSql = (words: number) =>
  `WITH words(word) AS (VALUES ${Array.from({ length: words }, () => '(?)').join(', ')}), ` +
  'groups AS (SELECT DISTINCT w.word, g.kind, g.canonical FROM words w JOIN name_variants g ' +
  'ON lower(g.variant) = w.word OR lower(g.canonical) = w.word) ' +
  `SELECT groups.word, v.canonical, v.variant, ${missingWords('v.canonical')} AS canonical_missing, ${missingWords('v.variant')} AS variant_missing ` +
  'FROM groups JOIN name_variants v ON v.kind = groups.kind AND v.canonical = groups.canonical ' +
  `ORDER BY CASE groups.kind ${variantKinds.map((kind, i) => `WHEN '${kind}' THEN ${i}`).join(' ')} END, v.rowid`

/**
 * For each word: its folded form first, then each folded spelling of its groups once, kinds in
 * thesaurus order. A spelling with a word the index lacks is left out: it matches nothing and adds
 * nothing to a score, yet FTS5 would walk it at every row. The word itself always stays.
 */
export async function thesaurusForms(db: Pick<TreeDb, 'query'>, words: readonly string[]): Promise<Map<string, string[]>> {
  const folded = [...new Set(words.map(foldText))]
  const forms = new Map(folded.map((word) => [word, new Set([word])]))
  if (folded.length === 0) return new Map()
  const unmatched = new Set<string>()
  for (const row of await db.query<FormRow>(formsSql(folded.length), folded)) {
    for (const [form, missing] of [
      [row.canonical, row.canonical_missing],
      [row.variant, row.variant_missing],
    ] as const) {
      const spelling = foldText(form)
      forms.get(row.word)!.add(spelling)
      if (missing !== null && missing > 0) unmatched.add(spelling)
    }
  }
  return new Map([...forms].map(([word, set]) => [word, [...set].filter((form) => form === word || !unmatched.has(form))]))
}
