// The line grammar of a written GEDCOM file: levels, identifiers, continuation
// lines and, in 5.5.1, the line length.

/** Text units a 5.5.1 line may carry; with its head a line stays within 255. */
export const LINE_TEXT_LIMIT = 240

const WHOLE_POINTER = /^@[^@\s]+@$/
const LINE_BREAK = /\r\n|\r|\n/
/** A stored line: its level, then an optional identifier, the tag and the value. */
const STORED_LINE = /^(\d+)\s+(?:(@[^@\s]+@)\s+)?(\S+)(?: (.*))?$/

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff
}

export class GedcomWriter {
  readonly lines: string[] = []

  constructor(readonly v7: boolean) {}

  /** One line with its value; line breaks in the value become CONT lines, long text CONC lines in 5.5.1. */
  put(level: number, tag: string, value = '', xref?: string): void {
    const text = value.startsWith('@') && !WHOLE_POINTER.test(value) ? '@' + value : value
    this.emit(level, xref ? `${level} ${xref} ${tag}` : `${level} ${tag}`, text)
  }

  /** Cuts a text for CONC lines: whole in 7.0; in 5.5.1 the first cut leaves room for the line's head. */
  wrap(text: string, prefixLength: number): string[] {
    let limit = LINE_TEXT_LIMIT - prefixLength
    if (this.v7 || text.length <= limit) return [text]
    const cuts: string[] = []
    let at = 0
    while (text.length - at > limit) {
      let end = at + limit
      // A surrogate pair stays whole on one line.
      if (isHighSurrogate(text.charCodeAt(end - 1))) end--
      cuts.push(text.slice(at, end))
      at = end
      limit = LINE_TEXT_LIMIT
    }
    cuts.push(text.slice(at))
    return cuts
  }

  /**
   * Stored lines of an earlier import, shifted to the base level. They are not
   * escaped; in 5.5.1 a long one is still cut, so no line exceeds the limit.
   */
  raw(baseLevel: number, stored: string): void {
    for (const line of stored.split('\n')) {
      const match = STORED_LINE.exec(line.replace(/\r$/, ''))
      if (!match) continue
      const [, level, xref, tag, value] = match
      const shifted = Number(level) + baseLevel
      this.emit(shifted, xref ? `${shifted} ${xref} ${tag}` : `${shifted} ${tag}`, value ?? '')
    }
  }

  /** Replaces the last line written (an event that turned out to carry nothing gets "Y"). */
  replaceLast(line: string): void {
    this.lines[this.lines.length - 1] = line
  }

  private emit(level: number, head: string, value: string): void {
    // Most values are one short line: no split, no cut.
    if (value.length <= LINE_TEXT_LIMIT - head.length && !value.includes('\n') && !value.includes('\r')) {
      this.lines.push(value === '' ? head : `${head} ${value}`)
      return
    }
    const [first, ...more] = value.split(LINE_BREAK)
    this.cutLine(level, head, first, head.length)
    // A CONT line may carry the full width: its head is short enough.
    for (const piece of more) this.cutLine(level + 1, `${level + 1} CONT`, piece, 0)
  }

  private cutLine(level: number, head: string, text: string, prefixLength: number): void {
    const [first, ...rest] = this.wrap(text, prefixLength)
    this.lines.push(first === '' ? head : `${head} ${first}`)
    for (const cut of rest) this.lines.push(`${level + 1} CONC ${cut}`)
  }
}
