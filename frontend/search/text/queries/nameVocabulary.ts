// The tree's name vocabulary read at once: every distinct given name, surname and
// nickname, cut into words.
import type { TreeDb } from '@/tree/TreeDb'
import { fuzzyWords, inVocabularyOrder, memoisedCodes, type NameVocabulary } from '../nameWords'

const vocabularySql =
  'SELECT DISTINCT lower(given) AS w FROM names UNION SELECT DISTINCT lower(surname) FROM names ' +
  'UNION SELECT DISTINCT lower(nickname) FROM names'

/** The distinct words of four letters or more in the given names, surnames and nicknames. */
export async function readNameVocabulary(db: Pick<TreeDb, 'query'>): Promise<NameVocabulary> {
  const words = new Set<string>()
  for (const { w } of await db.query<{ w: string | null }>(vocabularySql)) for (const piece of fuzzyWords(w)) words.add(piece)
  return { words: inVocabularyOrder(words), codeOf: memoisedCodes() }
}
