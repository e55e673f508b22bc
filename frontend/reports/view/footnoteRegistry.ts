// The numbered footnotes of one build: an equal text is cited under one number.
export class FootnoteRegistry {
  readonly list: string[] = []
  readonly byKey = new Map<string, number>()

  /** The 1-based number of the text; texts are equal only when they are exactly equal. */
  cite(text: string): number {
    const known = this.byKey.get(text)
    if (known !== undefined) return known
    this.list.push(text)
    this.byKey.set(text, this.list.length)
    return this.list.length
  }
}
