// One GEDCOM line read by index: where its level, xref, tag and value lie. A
// large file has millions of lines, and a regular expression per line leaves a
// match list and four texts behind each time.

const CR = 13
const LF = 10
const SPACE = 32
const AT = 64

/** White space as JavaScript's \s knows it. */
export function isWhiteSpace(code: number): boolean {
  if (code <= SPACE) return code === SPACE || (code >= 9 && code <= 13)
  if (code < 0xa0) return false
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  )
}

/** White space that does not end a line. */
function isInlineSpace(code: number): boolean {
  return code !== CR && code !== LF && isWhiteSpace(code)
}

function isDigit(code: number): boolean {
  return code >= 48 && code <= 57
}

function isTagCharacter(code: number): boolean {
  return (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || isDigit(code) || code === 95
}

/** Offsets into the text; one object reused for every line. */
export interface LineFields {
  levelStart: number
  levelEnd: number
  /** Equal to `xrefEnd` when the line has no xref; the xref keeps its at-signs. */
  xrefStart: number
  xrefEnd: number
  tagStart: number
  tagEnd: number
  /** A hash of the tag as written, made while it is read: tags are looked up by it. */
  tagHash: number
  /** Past the single space after the tag; equal to `end` when there is no value. */
  valueStart: number
  /** The line end (a CR or LF) or the end of the text. */
  end: number
}

export function newLineFields(): LineFields {
  return { levelStart: 0, levelEnd: 0, xrefStart: 0, xrefEnd: 0, tagStart: 0, tagEnd: 0, tagHash: 0, valueStart: 0, end: 0 }
}

/**
 * The line ends of one text, found with the engine's own search, many times
 * faster than a loop over the characters. The next LF and the next CR are
 * remembered, so a file that has no CR is searched for one only once.
 */
export class LineEnds {
  private lfFrom = 0
  private lf = -1
  private crFrom = 0
  private cr = -1

  constructor(private readonly text: string) {}

  /** The first CR or LF from `from`, or the end of the text. */
  from(from: number): number {
    if (from < this.lfFrom || from > this.lf) {
      this.lfFrom = from
      this.lf = this.found(this.text.indexOf('\n', from))
    }
    if (from < this.crFrom || from > this.cr) {
      this.crFrom = from
      this.cr = this.found(this.text.indexOf('\r', from))
    }
    return this.lf < this.cr ? this.lf : this.cr
  }

  private found(at: number): number {
    return at < 0 ? this.text.length : at
  }
}

function skipInlineSpace(text: string, from: number): number {
  let at = from
  while (isInlineSpace(text.charCodeAt(at))) at++
  return at
}

/**
 * Reads `level [@xref@] TAG[ value]` from `position`: spaces before the level,
 * at least one after the level and after the xref, exactly one before the
 * value, which runs to the line end. Fills `fields` and says whether the line
 * has that form.
 */
export function scanGedcomLine(text: string, position: number, fields: LineFields, ends: LineEnds): boolean {
  let at = skipInlineSpace(text, position)
  fields.levelStart = at
  while (isDigit(text.charCodeAt(at))) at++
  if (at === fields.levelStart || !isInlineSpace(text.charCodeAt(at))) return false
  fields.levelEnd = at
  at = skipInlineSpace(text, at)

  fields.xrefStart = at
  if (text.charCodeAt(at) === AT) {
    at++
    const idStart = at
    while (at < text.length && text.charCodeAt(at) !== AT && !isWhiteSpace(text.charCodeAt(at))) at++
    if (at === idStart || text.charCodeAt(at) !== AT) return false
    at++
    if (!isInlineSpace(text.charCodeAt(at))) return false
    fields.xrefEnd = at
    at = skipInlineSpace(text, at)
  } else fields.xrefEnd = at

  fields.tagStart = at
  let hash = 0
  for (let code = text.charCodeAt(at); isTagCharacter(code); code = text.charCodeAt(++at)) hash = (Math.imul(hash, 31) + code) | 0
  if (at === fields.tagStart) return false
  fields.tagEnd = at
  fields.tagHash = hash

  const next = text.charCodeAt(at)
  if (next === SPACE) {
    fields.valueStart = at + 1
    fields.end = ends.from(at + 1)
  } else if (next === CR || next === LF || at >= text.length) {
    fields.valueStart = at
    fields.end = at
  } else return false
  return true
}
