// The words of the tree's names that similar-name search compares a typed word with,
// and the shape in which that search takes them.
import { daitchMokotoff } from './daitchMokotoff'
import { searchTokens } from './searchTokens'

/** Shorter words are not worth matching loosely. */
export const shortestFuzzyWord = 4

export interface NameVocabulary {
  /** Each word once, in code-unit order, so the same names give the same candidates however they were read. */
  words: readonly string[]
  codeOf(word: string): string
}

/** The folded pieces of four letters or more of a given name, surname or nickname. */
export function fuzzyWords(value: string | null): string[] {
  return value === null ? [] : searchTokens(value).filter((piece) => piece.length >= shortestFuzzyWord)
}

/** Any word's Daitch–Mokotoff code, each computed once for the life of the vocabulary. */
export function memoisedCodes(): (word: string) => string {
  const codes = new Map<string, string>()
  return (word) => {
    let code = codes.get(word)
    if (code === undefined) codes.set(word, (code = daitchMokotoff(word)))
    return code
  }
}

export function inVocabularyOrder(words: Iterable<string>): string[] {
  return [...words].sort()
}
