// The line grammar of a written GEDCOM file: levels, identifiers, continuation
// lines and, in 5.5.1, the line length.

import type { Gedcom7Lines, KeptLine } from './gedcom7Lines'

/** Text units a 5.5.1 line may carry; with its head a line stays within 255. */
export const LINE_TEXT_LIMIT = 240

const WHOLE_POINTER = /^@[^@\s]+@$/
const LINE_BREAK = /\r\n|\r|\n/
/** A stored line: its level, then an optional identifier, the tag and the value. */
const STORED_LINE = /^(\d+)\s+(?:(@[^@\s]+@)\s+)?(\S+)(?: (.*))?$/

/** The tags of the lines directly below a stored line. */
function childTags(lines: readonly RegExpExecArray[], at: number): Set<string> {
  const level = Number(lines[at][1])
  const tags = new Set<string>()
  for (let next = at + 1; next < lines.length && Number(lines[next][1]) > level; next++) {
    if (Number(lines[next][1]) === level + 1) tags.add(lines[next][3])
  }
  return tags
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff
}

/** Lines held before they are joined into a part of the text, so few line strings outlive their record. */
const PART_LINES = 2000

export class GedcomWriter {
  /** The text so far in parts, each ending in a line end; then the lines of the current part. */
  private parts: string[] = []
  private partsLength = 0
  private part: string[] = []
  private partsLineCount = 0
  private readonly heads: Map<string, string>[] = []

  /** `structures` keeps a 7.0 file within the GEDCOM 7 structures. */
  constructor(
    readonly v7: boolean,
    private readonly structures: Gedcom7Lines | null = null,
  ) {}

  /** Every line not yet taken. */
  get lines(): string[] {
    return this.text().split('\r\n').slice(0, -1)
  }

  /** The number of lines written so far. */
  get lineCount(): number {
    return this.partsLineCount + this.part.length
  }

  /** The lines not yet taken, each ended by a carriage return and line feed. */
  text(): string {
    return this.textParts().join('')
  }

  /** Code units in the finished parts still held: those `takeFinishedParts` would hand out. */
  get finishedLength(): number {
    return this.partsLength
  }

  /** The finished parts, handed out once: a file written while it is made holds no more of its text. */
  takeFinishedParts(): string[] {
    const taken = this.parts
    this.parts = []
    this.partsLength = 0
    return taken
  }

  /** The text not yet taken, in the parts it is held in: a large file need never be one string. */
  textParts(): string[] {
    return this.part.length > 0 ? [...this.parts, this.partText()] : [...this.parts]
  }

  /** The current part's lines as one flat text ending in a line end: appended after the join, the end would leave a rope to flatten again. */
  private partText(): string {
    this.part.push('')
    const text = this.part.join('\r\n')
    this.part.pop()
    return text
  }

  /** One line with its value; line breaks in the value become CONT lines, long text CONC lines in 5.5.1. */
  put(level: number, tag: string, value = '', xref?: string): void {
    // A record begins: the lines before it are done, and no later call looks back at them.
    if (level === 0 && this.part.length >= PART_LINES) this.closePart()
    const text = value.startsWith('@') && !WHOLE_POINTER.test(value) ? '@' + value : value
    if (!this.structures) return this.emit(level, xref ? `${level} ${xref} ${tag}` : this.head(level, tag), text)
    this.keep(level, xref, this.structures.line(level, tag, text, false))
  }

  private keep(level: number, xref: string | undefined, line: KeptLine): void {
    this.emit(level, xref ? `${level} ${xref} ${line.tag}` : this.head(level, line.tag), line.value)
    for (const [tag, value] of line.added) this.put(level + 1, tag, value)
  }

  /** "level tag", made once for each level and tag: most lines share a handful of heads. */
  private head(level: number, tag: string): string {
    const ofLevel = this.heads[level] ?? (this.heads[level] = new Map())
    let head = ofLevel.get(tag)
    if (head === undefined) ofLevel.set(tag, (head = `${level} ${tag}`))
    return head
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
    const lines = stored
      .split('\n')
      .map((line) => STORED_LINE.exec(line.replace(/\r$/, '')))
      .filter((match) => match !== null)
    lines.forEach(([, level, storedXref, tag, value = ''], at) => {
      const shifted = Number(level) + baseLevel
      if (!this.structures || tag === 'CONT' || tag === 'CONC') {
        this.emit(shifted, storedXref ? `${shifted} ${storedXref} ${tag}` : `${shifted} ${tag}`, value)
        return
      }
      const xref = storedXref && this.structures.recordXref(storedXref)
      this.keep(shifted, xref, this.structures.line(shifted, tag, value, true, childTags(lines, at)))
    })
  }

  /** Replaces the last line written (an event that turned out to carry nothing gets "Y"); never the first of a record. */
  replaceLast(line: string): void {
    this.part[this.part.length - 1] = line
  }

  /** Lines made once and written many times as they stand (the change dates that rows share); 5.5.1 only, where no line is changed on its way. */
  putMade(lines: readonly string[]): void {
    for (const line of lines) this.part.push(line)
  }

  private closePart(): void {
    const text = this.partText()
    this.parts.push(text)
    this.partsLength += text.length
    this.partsLineCount += this.part.length
    this.part = []
  }

  private emit(level: number, head: string, value: string): void {
    // Most values are one short line: no split, no cut.
    if (value.length <= LINE_TEXT_LIMIT - head.length && !value.includes('\n') && !value.includes('\r')) {
      this.part.push(value === '' ? head : `${head} ${value}`)
      return
    }
    const [first, ...more] = value.split(LINE_BREAK)
    this.cutLine(level, head, first, head.length)
    // A CONT line may carry the full width: its head is short enough.
    for (const piece of more) this.cutLine(level + 1, `${level + 1} CONT`, piece, 0)
  }

  private cutLine(level: number, head: string, text: string, prefixLength: number): void {
    const [first, ...rest] = this.wrap(text, prefixLength)
    this.part.push(first === '' ? head : `${head} ${first}`)
    for (const cut of rest) this.part.push(`${level + 1} CONC ${cut}`)
  }
}
