// Names of the tree that look or sound like a typed word: within two edits, or with
// the same Daitch–Mokotoff code, and never much shorter or longer.
import { editDistance } from '@/search/duplicates/editDistance'
import type { TreeDb } from '@/tree/TreeDb'
import { daitchMokotoff } from '../daitchMokotoff'
import { searchTokens } from '../searchTokens'

const shortestWord = 4
const maxEdits = 2
const maxLengthDifference = 2
const candidatesPerWord = 40

const vocabularySql =
  'SELECT DISTINCT lower(given) AS w FROM names UNION SELECT DISTINCT lower(surname) FROM names ' +
  'UNION SELECT DISTINCT lower(nickname) FROM names'

/** The distinct words of four letters or more in the given names, surnames and nicknames. */
async function nameVocabulary(db: Pick<TreeDb, 'query'>): Promise<string[]> {
  const words = new Set<string>()
  for (const { w } of await db.query<{ w: string | null }>(vocabularySql)) {
    if (w === null) continue
    for (const piece of searchTokens(w)) if (piece.length >= shortestWord) words.add(piece)
  }
  return [...words]
}

/** For each word of four letters or more, at most 40 similar words from the tree's names. */
export async function fuzzyCandidates(db: Pick<TreeDb, 'query'>, words: readonly string[]): Promise<Map<string, string[]>> {
  const wanted = words.filter((word) => word.length >= shortestWord)
  const found = new Map<string, string[]>()
  if (wanted.length === 0) return found
  const vocabulary = await nameVocabulary(db)
  const codes = new Map<string, string>()
  const codeOf = (word: string) => {
    let code = codes.get(word)
    if (code === undefined) codes.set(word, (code = daitchMokotoff(word)))
    return code
  }
  for (const word of wanted) {
    const code = codeOf(word)
    const similar: string[] = []
    for (const candidate of vocabulary) {
      if (candidate === word || Math.abs(candidate.length - word.length) > maxLengthDifference) continue
      if (editDistance(candidate, word, maxEdits) <= maxEdits || codeOf(candidate) === code) similar.push(candidate)
      if (similar.length === candidatesPerWord) break
    }
    found.set(word, similar)
  }
  return found
}
