// The name vocabulary of an open tree held in memory: how often each word is used and
// which words each name row gave, so that a changed row moves only its own words and a
// word leaves once no name uses it.
import { fuzzyWords, inVocabularyOrder, memoisedCodes, type NameVocabulary } from './nameWords'

export interface NameRow {
  id: string
  given: string | null
  surname: string | null
  nickname: string | null
}

type WordsOf = (value: string | null) => string[]

function rowWords(row: NameRow, wordsOf: WordsOf = fuzzyWords): string[] {
  return [...wordsOf(row.given), ...wordsOf(row.surname), ...wordsOf(row.nickname)]
}

/** Names repeat a lot: each distinct value is cut into words once per read. */
function remembered(): WordsOf {
  const known = new Map<string, string[]>()
  return (value) => {
    if (value === null) return []
    let words = known.get(value)
    if (words === undefined) known.set(value, (words = fuzzyWords(value)))
    return words
  }
}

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
  private readonly uses = new Map<string, number>()
  /** The words of each name row that gave any, joined by blanks (no word holds one). */
  private readonly byRow = new Map<string, string>()
  /** The words of each value met in a whole read, dropped once the read is in. */
  private loading: WordsOf | null = null

  /** Takes in rows of a whole read; `ordered` puts the words in order once all are in. */
  load(rows: readonly NameRow[]): void {
    for (const row of rows) {
      const words = rowWords(row, (this.loading ??= remembered()))
      if (words.length === 0) continue
      this.byRow.set(row.id, words.join(' '))
      for (const word of words) this.uses.set(word, (this.uses.get(word) ?? 0) + 1)
    }
  }

  ordered(): this {
    this.loading = null
    this.words = inVocabularyOrder(this.uses.keys())
    return this
  }

  /** Puts what the rows give now in place of what they gave; an id without a row was removed. */
  refresh(ids: readonly string[], rows: readonly NameRow[]): void {
    const now = new Map(rows.map((row) => [row.id, row]))
    for (const id of ids) {
      const row = now.get(id)
      const words = row ? rowWords(row) : []
      const joined = words.join(' ')
      const before = this.byRow.get(id)
      if ((before ?? '') === joined) continue
      for (const word of words) this.use(word)
      if (before !== undefined) for (const word of before.split(' ')) this.release(word)
      if (joined !== '') this.byRow.set(id, joined)
      else this.byRow.delete(id)
    }
  }

  private use(word: string): void {
    const uses = this.uses.get(word) ?? 0
    this.uses.set(word, uses + 1)
    if (uses === 0) this.words.splice(placeOf(this.words, word), 0, word)
  }

  private release(word: string): void {
    const uses = this.uses.get(word)!
    if (uses > 1) {
      this.uses.set(word, uses - 1)
      return
    }
    this.uses.delete(word)
    this.words.splice(placeOf(this.words, word), 1)
  }
}
