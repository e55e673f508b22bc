// The tree's name vocabulary read at once: every distinct given name, surname and
// nickname, cut into words.
import type { TreeDb } from '@/tree/TreeDb'
import { fuzzyWords, inVocabularyOrder, memoisedCodes, type NameVocabulary } from '../nameWords'

export interface VocabularySkipping {
  /** From this many name rows on, a column's values are read by skipping along its index. */
  fromRows: number
  /** A skip costs about as much as walking this many rows: with more values than rows / this, the walk is quicker. */
  rowsPerSkip: number
}

export const defaultVocabularySkipping: VocabularySkipping = { fromRows: 200_000, rowsPerSkip: 50 }

const columns = ['given', 'surname', 'nickname'] as const
type Column = (typeof columns)[number]

// Walks the column's index without regard to case, which the words are folded from anyway.
const walkSql = (column: Column) => `SELECT DISTINCT ${column} COLLATE NOCASE AS w FROM names WHERE ${column} IS NOT NULL`

// Steps from each value to the next greater one along the column's index, one value past ?1 at most.
function skipSql(column: Column): string {
  const next = (after: string) => `SELECT min(${column} COLLATE NOCASE) FROM names WHERE ${column} IS NOT NULL${after}`
  return (
    `WITH RECURSIVE v(w, n) AS (SELECT (${next('')}), 1 UNION ALL ` +
    `SELECT (${next(` AND ${column} COLLATE NOCASE > v.w`)}), n + 1 FROM v WHERE v.w IS NOT NULL AND n <= ?1) ` +
    'SELECT w FROM v WHERE w IS NOT NULL'
  )
}

type Db = Pick<TreeDb, 'query'>

async function columnValues(db: Db, column: Column, rows: number, skipping: VocabularySkipping): Promise<{ w: string | null }[]> {
  if (rows < skipping.fromRows) return db.query(walkSql(column))
  const most = Math.ceil(rows / skipping.rowsPerSkip)
  const skipped = await db.query<{ w: string | null }>(skipSql(column), [most])
  // Past the most, the column has more values than skipping pays for.
  return skipped.length <= most ? skipped : db.query(walkSql(column))
}

/** The distinct words of four letters or more in the given names, surnames and nicknames. */
export async function readNameVocabulary(db: Db, skipping: VocabularySkipping = defaultVocabularySkipping): Promise<NameVocabulary> {
  const [{ rows }] = await db.query<{ rows: number | null }>('SELECT max(rowid) AS rows FROM names')
  // One query per column, asked together: the back end reads them side by side, and no
  // sort of all three merges them; the few repeats between them are left to the set.
  const parts = await Promise.all(columns.map((column) => columnValues(db, column, rows ?? 0, skipping)))
  const words = new Set<string>()
  for (const values of parts) for (const { w } of values) for (const piece of fuzzyWords(w)) words.add(piece)
  return { words: inVocabularyOrder(words), codeOf: memoisedCodes() }
}
