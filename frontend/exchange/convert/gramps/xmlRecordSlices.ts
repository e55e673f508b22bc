// Where the records of an XML text stand, the elements two levels below its root (a
// Gramps file's persons, families, events, … inside their sections), found by a light
// scan that reads no value. The XML reader then takes the records a slice at a time,
// and the page gets a turn between two slices.

import type { Steps } from '@/shell/lib/pacer'

export interface RecordSlice {
  /** Which element one level below the root holds the records, counted over the whole text in document order. */
  section: number
  start: number
  end: number
}

export interface XmlRecordSlices {
  /** The text with the records cut out: the roots, their sections and the text between records. */
  frame: string
  /** How many elements stand one level below the root, over the whole text. */
  sections: number
  /** Consecutive records of one section, in document order; a slice is longer than `SLICE_LENGTH` only when one record is. */
  slices: RecordSlice[]
}

/** About this much text is read at once: well under the page's turn on a slow machine. */
const SLICE_LENGTH = 128 * 1024

const ROOT_DEPTH = 1
const SECTION_DEPTH = 2

// Where a start tag may end, or a quoted attribute value, which may hold ">", begin.
const TAG_STOP = /["'>]/g

/** The end of a start tag whose attributes begin at `from`. */
function startTagEnd(text: string, from: number): number {
  TAG_STOP.lastIndex = from
  for (;;) {
    const stop = TAG_STOP.exec(text)
    if (!stop) return -1
    if (stop[0] === '>') return stop.index
    const closingQuote = text.indexOf(stop[0], stop.index + 1)
    if (closingQuote < 0) return -1
    TAG_STOP.lastIndex = closingQuote + 1
  }
}

/** The end of a declaration such as a DOCTYPE: its internal subset, in brackets, may hold ">". */
function declarationEnd(text: string, from: number): number {
  const close = text.indexOf('>', from)
  const bracket = text.indexOf('[', from)
  if (bracket < 0 || (close >= 0 && close < bracket)) return close
  const subsetEnd = text.indexOf(']', bracket)
  return subsetEnd < 0 ? -1 : text.indexOf('>', subsetEnd)
}

/** Tags passed between two pauses of the scan. */
const TAGS_PER_STEP = 8192

/** Where the last character of `end` stands in its first occurrence from `from`; -1 when it does not occur. */
function lastOf(text: string, end: string, from: number): number {
  const found = text.indexOf(end, from)
  return found < 0 ? -1 : found + end.length - 1
}

const EXCLAMATION = 0x21
const QUESTION = 0x3f
const SLASH = 0x2f

/** Whether a start tag's name begins at `at`: not white space, a slash or the tag's end. */
const nameBegins = (text: string, at: number) => at < text.length && !/[\s/>]/.test(text[at])

/**
 * The records and the frame around them; null when the text is not plainly
 * well-formed (a tag left open or closed under another name, a comment not ended),
 * so that the reader takes it whole and reports it as it always does.
 */
export function* xmlRecordSlices(text: string): Steps<XmlRecordSlices | null> {
  let tags = 0
  const slices: RecordSlice[] = []
  const frame: string[] = []
  let depth = 0
  let frameFrom = 0
  let section = -1
  let recordStart = -1
  let slice: RecordSlice | null = null

  // A slice runs from its first record to its last, the text between them included: the
  // reader passes over text outside the records, and the frame keeps it for the section.
  const recordEnds = (end: number) => {
    frame.push(text.slice(frameFrom, recordStart))
    frameFrom = end
    if (slice && slice.section === section && end - slice.start <= SLICE_LENGTH) slice.end = end
    else slices.push((slice = { section, start: recordStart, end }))
  }

  // Only the depth is followed: a tag closed under another name makes the reader fail
  // on the slice or frame that holds it, and the text is then read whole.
  for (let at = text.indexOf('<'); at >= 0; at = text.indexOf('<', at)) {
    const next = text.charCodeAt(at + 1)
    let end: number
    if (++tags % TAGS_PER_STEP === 0) yield
    if (next === EXCLAMATION) {
      if (text.startsWith('<!--', at)) end = lastOf(text, '-->', at + 4)
      else if (text.startsWith('<![CDATA[', at)) end = lastOf(text, ']]>', at + 9)
      else end = depth === 0 ? declarationEnd(text, at + 2) : -1
    } else if (next === QUESTION) {
      end = lastOf(text, '?>', at + 2)
    } else if (next === SLASH) {
      end = text.indexOf('>', at + 2)
      if (--depth < 0) return null
      if (end >= 0 && depth === SECTION_DEPTH) recordEnds(end + 1)
    } else {
      end = nameBegins(text, at + 1) ? startTagEnd(text, at + 2) : -1
      if (end >= 0) {
        if (depth === ROOT_DEPTH) section++
        if (depth === SECTION_DEPTH) recordStart = at
        if (text.charCodeAt(end - 1) !== SLASH) depth++
        else if (depth === SECTION_DEPTH) recordEnds(end + 1)
      }
    }
    if (end < at) return null
    at = end + 1
  }
  if (depth > 0) return null
  frame.push(text.slice(frameFrom))
  return { frame: frame.join(''), sections: section + 1, slices }
}
