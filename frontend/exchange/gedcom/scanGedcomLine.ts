// One GEDCOM line read by index: where its level, xref, tag and value lie. A
// large file has millions of lines, and a regular expression per line leaves a
// match list and four texts behind each time.

const CR = 13
const LF = 10
const SPACE = 32
const AT = 64
/** Characters of a tag packed into `tagHead`; `tagTail` holds the next four exactly, and is a hash beyond. */
const TAG_HEAD = 4
/** Above every tag character, so four of them fit exactly; odd, so every further character still counts. */
const TAIL_BASE = 129
/** Tags up to this long are known by their packed characters and length alone. */
export const PACKED_TAG_LENGTH = 8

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

const DIGIT = 1
const TAG_CHARACTER = 2
/** White space that does not end a line. */
const INLINE_SPACE = 4

/** The classes above of the first 256 codes: one look-up per character read, not a row of comparisons. */
const CLASSES = new Uint8Array(256).map((_, code) => {
  const digit = code >= 48 && code <= 57
  const letter = (code >= 65 && code <= 90) || (code >= 97 && code <= 122)
  return (
    (digit ? DIGIT : 0) |
    (digit || letter || code === 95 ? TAG_CHARACTER : 0) |
    (code !== CR && code !== LF && isWhiteSpace(code) ? INLINE_SPACE : 0)
  )
})

/** The classes of a character code; past the end of the text the code is NaN, which has none. */
function classOf(code: number): number {
  if (code < 256) return CLASSES[code]
  return isWhiteSpace(code) ? INLINE_SPACE : 0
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
  /**
   * The tag's first four characters and the rest, packed into two numbers while
   * it is read: tags of up to eight characters are told apart by these alone,
   * without comparing their texts.
   */
  tagHead: number
  tagTail: number
  /** Past the single space after the tag; equal to `end` when there is no value. */
  valueStart: number
  /** The line end (a CR or LF) or the end of the text. */
  end: number
}

export function newLineFields(): LineFields {
  return { levelStart: 0, levelEnd: 0, xrefStart: 0, xrefEnd: 0, tagStart: 0, tagEnd: 0, tagHead: 0, tagTail: 0, valueStart: 0, end: 0 }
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
  while ((classOf(text.charCodeAt(at)) & INLINE_SPACE) !== 0) at++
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
  const levelStart = at
  while ((classOf(text.charCodeAt(at)) & DIGIT) !== 0) at++
  if (at === levelStart || (classOf(text.charCodeAt(at)) & INLINE_SPACE) === 0) return false
  fields.levelStart = levelStart
  fields.levelEnd = at
  at = skipInlineSpace(text, at)

  fields.xrefStart = at
  if (text.charCodeAt(at) === AT) {
    at++
    const idStart = at
    while (at < text.length && text.charCodeAt(at) !== AT && !isWhiteSpace(text.charCodeAt(at))) at++
    if (at === idStart || text.charCodeAt(at) !== AT) return false
    at++
    if ((classOf(text.charCodeAt(at)) & INLINE_SPACE) === 0) return false
    fields.xrefEnd = at
    at = skipInlineSpace(text, at)
  } else fields.xrefEnd = at

  const tagStart = at
  let head = 0
  let tail = 0
  for (let code = text.charCodeAt(at); (classOf(code) & TAG_CHARACTER) !== 0; code = text.charCodeAt(++at)) {
    if (at - tagStart < TAG_HEAD) head = (head << 7) | code
    else tail = (Math.imul(tail, TAIL_BASE) + code) | 0
  }
  if (at === tagStart) return false
  fields.tagStart = tagStart
  fields.tagEnd = at
  fields.tagHead = head
  fields.tagTail = tail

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
