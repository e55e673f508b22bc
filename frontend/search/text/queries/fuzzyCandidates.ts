// Names of the tree that look or sound like a typed word: within two edits, or with
// the same Daitch–Mokotoff code, and never much shorter or longer.
import { editDistance } from '@/search/duplicates/editDistance'
import type { TreeDb } from '@/tree/TreeDb'
import { shortestFuzzyWord, type NameVocabulary } from '../nameWords'
import { readNameVocabulary } from './nameVocabulary'

const maxEdits = 2
const maxLengthDifference = 2
const candidatesPerWord = 40

/** Where the tree's name words come from: read afresh, unless a cache is given. */
export type VocabularySource = (db: Pick<TreeDb, 'query'>) => Promise<NameVocabulary>

/** For each word of four letters or more, at most 40 similar words from the tree's names. */
export async function fuzzyCandidates(
  db: Pick<TreeDb, 'query'>,
  words: readonly string[],
  vocabularyOf: VocabularySource = readNameVocabulary,
): Promise<Map<string, string[]>> {
  const wanted = words.filter((word) => word.length >= shortestFuzzyWord)
  const found = new Map<string, string[]>()
  if (wanted.length === 0) return found
  const { words: vocabulary, codeOf } = await vocabularyOf(db)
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
