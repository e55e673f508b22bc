// The name vocabulary of an open tree held in memory: how many name fields hold each
// value, which words those values give, and each name row's values, so that a changed
// row moves only its own words and a word leaves once no name uses it.
import type { SqlValue } from '@/tree/sql'
import { fuzzyWords, inVocabularyOrder, memoisedCodes, type NameVocabulary } from './nameWords'

/** A name row's id, given name, surname and nickname; a read may add more columns after them. */
export type NameRow = readonly [id: string, given: string | null, surname: string | null, nickname: string | null, ...rest: SqlValue[]]

const valueColumns = [1, 2, 3] as const

/** Where the word stands in the ordered list, or would stand. */
function placeOf(words: readonly string[], word: string): number {
  let low = 0
  let high = words.length
  while (low < high) {
    const middle = (low + high) >>> 1
    if (words[middle] < word) low = middle + 1
    else high = middle
  }
  return low
}

export class KeptNameWords implements NameVocabulary {
  words: string[] = []
  readonly codeOf = memoisedCodes()
  private readonly valueUses = new Map<string, number>()
  /** For each word, how many distinct values give it. */
  private readonly wordUses = new Map<string, number>()
  private readonly byRow = new Map<string, NameRow>()

  /** Takes in rows of a whole read; `ordered` cuts the values into words once all are in. */
  load(rows: readonly NameRow[]): void {
    for (const row of rows) {
      this.byRow.set(row[0], row)
      for (const column of valueColumns) {
        const value = row[column]
        if (value) this.valueUses.set(value, (this.valueUses.get(value) ?? 0) + 1)
      }
    }
  }

  ordered(): this {
    for (const value of this.valueUses.keys()) for (const word of fuzzyWords(value)) this.wordUses.set(word, (this.wordUses.get(word) ?? 0) + 1)
    this.words = inVocabularyOrder(this.wordUses.keys())
    return this
  }

  /** Puts what the rows hold now in place of what they held; an id without a row was removed. */
  refresh(ids: readonly string[], rows: readonly NameRow[]): void {
    const now = new Map(rows.map((row) => [row[0], row]))
    for (const id of ids) {
      const before = this.byRow.get(id)
      const after = now.get(id)
      // Taken in before the old values are let go, so a value both had stays put.
      if (after) {
        this.byRow.set(id, after)
        this.count(after, 1)
      } else this.byRow.delete(id)
      if (before) this.count(before, -1)
    }
  }

  private count(row: NameRow, step: 1 | -1): void {
    for (const column of valueColumns) {
      const value = row[column]
      if (!value) continue
      const uses = this.valueUses.get(value) ?? 0
      if (uses + step > 0) this.valueUses.set(value, uses + step)
      else this.valueUses.delete(value)
      if (uses === 0) for (const word of fuzzyWords(value)) this.use(word)
      else if (uses + step === 0) for (const word of fuzzyWords(value)) this.release(word)
    }
  }

  private use(word: string): void {
    const uses = this.wordUses.get(word) ?? 0
    this.wordUses.set(word, uses + 1)
    if (uses === 0) this.words.splice(placeOf(this.words, word), 0, word)
  }

  private release(word: string): void {
    const uses = this.wordUses.get(word)!
    if (uses > 1) {
      this.wordUses.set(word, uses - 1)
      return
    }
    this.wordUses.delete(word)
    this.words.splice(placeOf(this.words, word), 1)
  }
}
