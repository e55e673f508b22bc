// Cross-reference identifiers of one export: stored ones are kept, the others drawn
// per letter, and no identifier names two records.

import { isWritableXref } from './exportValues'

export type XrefLetter = 'I' | 'F' | 'S' | 'M' | 'R'

/** The form of a drawn identifier: its letter, then its counter value. */
const DRAWN = /^([IFSMR])([1-9]\d*)$/

export class XrefPool {
  /** Stored identifiers that records of the file hold, reserved or given. */
  private readonly taken = new Set<string>()
  /** Stored identifiers given to a record. */
  private readonly claimed = new Set<string>()
  /**
   * Counter values passed over because their identifier was taken. Every other value
   * up to a counter was drawn, so drawn identifiers need no set of their own: a large
   * tree draws one per record.
   */
  private readonly passed = new Set<string>()
  private readonly counters: Record<XrefLetter, number> = { I: 0, F: 0, S: 0, M: 0, R: 0 }

  constructor(private readonly v7: boolean) {}

  /** Identifiers that records of the file hold already, so no drawn one repeats them. */
  reserve(xrefs: Iterable<string>): void {
    for (const xref of xrefs) if (xref !== '') this.taken.add(xref)
  }

  /** The next free identifier of a letter. */
  draw(letter: XrefLetter): string {
    for (;;) {
      const xref = `${letter}${++this.counters[letter]}`
      if (!this.taken.has(xref)) return xref
      this.passed.add(xref)
    }
  }

  /**
   * The stored identifier when it is non-blank, fits the version's grammar and no
   * other record has it yet; else a drawn one.
   */
  claim(stored: string, letter: XrefLetter): string {
    const xref = stored.trim()
    if (xref !== '' && !this.claimed.has(xref) && !this.wasDrawn(xref) && isWritableXref(xref, this.v7)) {
      this.taken.add(xref)
      this.claimed.add(xref)
      return xref
    }
    return this.draw(letter)
  }

  private wasDrawn(xref: string): boolean {
    const match = DRAWN.exec(xref)
    return match !== null && Number(match[2]) <= this.counters[match[1] as XrefLetter] && !this.passed.has(xref)
  }
}
