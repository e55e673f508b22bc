// Cross-reference identifiers of one export: stored ones are kept, the others drawn
// per letter, and no identifier names two records.

import { isWritableXref } from './exportValues'

export type XrefLetter = 'I' | 'F' | 'S' | 'M' | 'R'

const LETTERS: readonly XrefLetter[] = ['I', 'F', 'S', 'M', 'R']

/** Digits after the letter up to which the number is exact as a double. */
const EXACT_DIGITS = 15

/**
 * The number of an identifier of the drawn form (its letter, then a counter value without
 * leading zeros), or -1. Such an identifier is written as it stands in either version.
 */
function drawnNumber(xref: string): number {
  const length = xref.length
  if (length < 2 || length > EXACT_DIGITS + 1 || !LETTERS.includes(xref[0] as XrefLetter)) return -1
  let number = 0
  for (let at = 1; at < length; at++) {
    const digit = xref.charCodeAt(at) - 48
    if (digit < 0 || digit > 9 || (at === 1 && digit === 0)) return -1
    number = number * 10 + digit
  }
  return number
}

const numbersByLetter = (): Record<XrefLetter, Set<number>> => ({ I: new Set(), F: new Set(), S: new Set(), M: new Set(), R: new Set() })

/**
 * Identifiers, those of the drawn form kept as numbers per letter: an imported tree
 * stores one per record, and a set of a million numbers costs far less than one of texts.
 */
class XrefSet {
  private readonly texts = new Set<string>()
  readonly numbers = numbersByLetter()

  add(xref: string): void {
    const number = drawnNumber(xref)
    if (number < 0) this.texts.add(xref)
    else this.numbers[xref[0] as XrefLetter].add(number)
  }

  has(xref: string): boolean {
    const number = drawnNumber(xref)
    return number < 0 ? this.texts.has(xref) : this.numbers[xref[0] as XrefLetter].has(number)
  }
}

export class XrefPool {
  /** Stored identifiers that records of the file hold, reserved or given. */
  private readonly taken = new XrefSet()
  /** Stored identifiers given to a record. */
  private readonly claimed = new XrefSet()
  /**
   * Counter values passed over because their identifier was taken. Every other value
   * up to a counter was drawn, so drawn identifiers need no set of their own: a large
   * tree draws one per record.
   */
  private readonly passed = numbersByLetter()
  private readonly counters: Record<XrefLetter, number> = { I: 0, F: 0, S: 0, M: 0, R: 0 }

  constructor(private readonly v7: boolean) {}

  /** Identifiers that records of the file hold already, so no drawn one repeats them. */
  reserve(xrefs: Iterable<string>): void {
    for (const xref of xrefs) if (xref !== '') this.taken.add(xref)
  }

  /** The next free identifier of a letter. */
  draw(letter: XrefLetter): string {
    const taken = this.taken.numbers[letter]
    for (;;) {
      const number = ++this.counters[letter]
      if (!taken.has(number)) return `${letter}${number}`
      this.passed[letter].add(number)
    }
  }

  /**
   * The stored identifier when it is non-blank, fits the version's grammar and no
   * other record has it yet; else a drawn one.
   */
  claim(stored: string, letter: XrefLetter): string {
    const xref = stored.trim()
    const number = drawnNumber(xref)
    if (number >= 0) {
      const own = xref[0] as XrefLetter
      const drawn = number <= this.counters[own] && !this.passed[own].has(number)
      if (drawn || this.claimed.numbers[own].has(number)) return this.draw(letter)
      this.taken.numbers[own].add(number)
      this.claimed.numbers[own].add(number)
      return xref
    }
    if (xref !== '' && !this.claimed.has(xref) && isWritableXref(xref, this.v7)) {
      this.taken.add(xref)
      this.claimed.add(xref)
      return xref
    }
    return this.draw(letter)
  }
}
