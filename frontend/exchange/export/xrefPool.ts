// Cross-reference identifiers of one export: stored ones are kept, the others drawn
// per letter, and no identifier names two records.

import { isWritableXref } from './exportValues'

export type XrefLetter = 'I' | 'F' | 'S' | 'M' | 'R'

export class XrefPool {
  private readonly taken = new Set<string>()
  private readonly given = new Set<string>()
  private readonly counters: Record<XrefLetter, number> = { I: 0, F: 0, S: 0, M: 0, R: 0 }

  constructor(private readonly v7: boolean) {}

  /** Identifiers that records of the file hold already, so no drawn one repeats them. */
  reserve(xrefs: Iterable<string>): void {
    for (const xref of xrefs) if (xref !== '') this.taken.add(xref)
  }

  /** The next free identifier of a letter. */
  draw(letter: XrefLetter): string {
    let xref: string
    do xref = `${letter}${++this.counters[letter]}`
    while (this.taken.has(xref))
    this.taken.add(xref)
    this.given.add(xref)
    return xref
  }

  /**
   * The stored identifier when it is non-blank, fits the version's grammar and no
   * other record has it yet; else a drawn one.
   */
  claim(stored: string, letter: XrefLetter): string {
    const xref = stored.trim()
    if (xref !== '' && !this.given.has(xref) && isWritableXref(xref, this.v7)) {
      this.taken.add(xref)
      this.given.add(xref)
      return xref
    }
    return this.draw(letter)
  }
}
