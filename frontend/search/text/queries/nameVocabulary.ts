// The words of the tree's names that similar-name search compares a typed word with,
// each with its Daitch–Mokotoff code worked out once, on first need.
import type { TreeDb } from '@/tree/TreeDb'
import { daitchMokotoff } from '../daitchMokotoff'
import { searchTokens } from '../searchTokens'

/** Shorter words are not worth matching loosely. */
export const shortestFuzzyWord = 4

export interface NameVocabulary {
  words: readonly string[]
  codeOf(word: string): string
}

const vocabularySql =
  'SELECT DISTINCT lower(given) AS w FROM names UNION SELECT DISTINCT lower(surname) FROM names ' +
  'UNION SELECT DISTINCT lower(nickname) FROM names'

/** Any word's code, each computed once for the life of the vocabulary. */
function memoisedCodes(): (word: string) => string {
  const codes = new Map<string, string>()
  return (word) => {
    let code = codes.get(word)
    if (code === undefined) codes.set(word, (code = daitchMokotoff(word)))
    return code
  }
}

/** The distinct words of four letters or more in the given names, surnames and nicknames. */
export async function readNameVocabulary(db: Pick<TreeDb, 'query'>): Promise<NameVocabulary> {
  const words = new Set<string>()
  for (const { w } of await db.query<{ w: string | null }>(vocabularySql)) {
    if (w === null) continue
    for (const piece of searchTokens(w)) if (piece.length >= shortestFuzzyWord) words.add(piece)
  }
  return { words: [...words], codeOf: memoisedCodes() }
}
