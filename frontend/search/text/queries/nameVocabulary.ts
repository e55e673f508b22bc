// The tree's name vocabulary read at once: every distinct given name, surname and
// nickname, cut into words.
import type { TreeDb } from '@/tree/TreeDb'
import { fuzzyWords, inVocabularyOrder, memoisedCodes, type NameVocabulary } from '../nameWords'

// One query per column, asked together: the back end reads them side by side, and no
// sort of all three merges them; the few repeats between them are left to the set. Each
// walks the column's index without regard to case, which the words are folded from anyway.
const vocabularyParts = ['given', 'surname', 'nickname'].map((column) => `SELECT DISTINCT ${column} COLLATE NOCASE AS w FROM names WHERE ${column} IS NOT NULL`)

/** The distinct words of four letters or more in the given names, surnames and nicknames. */
export async function readNameVocabulary(db: Pick<TreeDb, 'query'>): Promise<NameVocabulary> {
  const words = new Set<string>()
  const parts = await Promise.all(vocabularyParts.map((sql) => db.query<{ w: string | null }>(sql)))
  for (const rows of parts) for (const { w } of rows) for (const piece of fuzzyWords(w)) words.add(piece)
  return { words: inVocabularyOrder(words), codeOf: memoisedCodes() }
}
