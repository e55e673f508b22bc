// GEDCOM text to a tree of nodes, in one pass with a stack of open nodes.
// Lines that do not parse are listed, never fatal.

import { headOf, storeDocument, type GedcomDocument, type GedcomVersion, type SkipReason, type SkippedLine } from './gedcomNode'
import { NodeStore, type GedcomNode } from './nodeStore'
import { runSteps, type Steps } from '@/shell/lib/pacer'
import { isWhiteSpace, LineEnds, newLineFields, PACKED_TAG_LENGTH, scanGedcomLine } from './scanGedcomLine'

/** Deeper lines are refused: no reader needs them and they only cost memory. */
export const MAX_LEVEL = 255
/** Longer lines are refused; ordinary files stay far below (notes are split with CONC). */
export const MAX_LINE_LENGTH = 1 << 20

const LEVEL = /^\s*(\d+)\s/
const CR = 13
const LF = 10
const AT = 64
const SHOWN_CHARACTERS = 80
/** Longer digit runs are read as text: beyond this a sum of digits loses precision. */
const EXACT_DIGITS = 15
/** Lines read between two points where the parse may pause. */
const LINES_PER_STEP = 2048

/** The version the header's GEDC VERS gives. */
export function gedcomVersionOf(head: GedcomNode | null): GedcomVersion {
  const vers = head?.child('GEDC')?.child('VERS')?.value.trim() ?? ''
  if (vers.startsWith('7')) return '7.0'
  if (vers.startsWith('5.5.1')) return '5.5.1'
  if (vers.startsWith('5.5')) return '5.5'
  return 'unknown'
}

/** Whether `text` holds `written` from `start`; tags are short, and a loop beats a call. */
function sameText(written: string, text: string, start: number): boolean {
  for (let i = 0; i < written.length; i++) if (written.charCodeAt(i) !== text.charCodeAt(start + i)) return false
  return true
}

/** Room for this many tags as written before the table grows; files hold a few dozen. */
const FIRST_TAG_SLOTS = 256

/**
 * The store's index of each tag as written, found from the characters in place:
 * a large file repeats a few dozen tags millions of times. Open addressing over
 * a typed array, so a look-up makes no text and asks no map; a tag of up to
 * eight characters is known by its packed characters, without reading it again.
 */
class TagTable {
  /** The text the tags are found in: the part being read. */
  text = ''
  /** 1 plus the entry, 0 for a free slot. */
  private slots = new Int32Array(FIRST_TAG_SLOTS)
  private readonly heads: number[] = []
  private readonly tails: number[] = []
  private readonly written: string[] = []
  private readonly indexes: number[] = []

  constructor(private readonly store: NodeStore) {}

  /** `head` and `tail` are the tag's packed characters from the line reader. */
  at(start: number, end: number, head: number, tail: number): number {
    const length = end - start
    const mask = this.slots.length - 1
    for (let slot = slotOf(head, tail, length) & mask; ; slot = (slot + 1) & mask) {
      const entry = this.slots[slot] - 1
      if (entry < 0) return this.insert(start, end, head, tail)
      if (this.heads[entry] === head && this.tails[entry] === tail && this.written[entry].length === length) {
        if (length <= PACKED_TAG_LENGTH || sameText(this.written[entry], this.text, start)) return this.indexes[entry]
      }
    }
  }

  private insert(start: number, end: number, head: number, tail: number): number {
    const written = this.text.slice(start, end)
    const index = this.store.tagIndex(written.toUpperCase())
    this.heads.push(head)
    this.tails.push(tail)
    this.written.push(written)
    this.indexes.push(index)
    // Kept at most half full, so a search soon meets a free slot.
    if (this.written.length * 2 > this.slots.length) this.rehash(this.slots.length * 2)
    else this.place(this.written.length - 1)
    return index
  }

  private rehash(size: number): void {
    this.slots = new Int32Array(size)
    for (let entry = 0; entry < this.written.length; entry++) this.place(entry)
  }

  private place(entry: number): void {
    const mask = this.slots.length - 1
    let slot = slotOf(this.heads[entry], this.tails[entry], this.written[entry].length) & mask
    while (this.slots[slot] !== 0) slot = (slot + 1) & mask
    this.slots[slot] = entry + 1
  }
}

/** Mixes the packed characters, so that the low bits the table uses differ for tags that differ. */
function slotOf(head: number, tail: number, length: number): number {
  const mixed = Math.imul(head, 0x9e3779b1) ^ Math.imul(tail + length, 0x85ebca6b)
  return mixed ^ (mixed >>> 15)
}

function readLevel(text: string, start: number, end: number): number {
  if (end - start > EXACT_DIGITS) return Number(text.slice(start, end))
  let level = 0
  for (let i = start; i < end; i++) level = level * 10 + text.charCodeAt(i) - 48
  return level
}

function isBlank(text: string, start: number, end: number): boolean {
  for (let i = start; i < end; i++) if (!isWhiteSpace(text.charCodeAt(i))) return false
  return true
}

/** How much of the text is read to tell how long its lines are. */
const SAMPLE_LENGTH = 1 << 20

/**
 * About as many lines as the text has, from the lines of its first part with a
 * tenth to spare: the store is made at about its size at once, without reading
 * the whole text for it. A store that proves too small grows.
 */
function expectedLines(text: string, totalLength: number): number {
  const separator = text.includes('\n') ? '\n' : '\r'
  const sample = Math.min(text.length, SAMPLE_LENGTH)
  let lines = 1
  for (let at = text.indexOf(separator); at >= 0 && at < sample; at = text.indexOf(separator, at + 1)) lines++
  return Math.ceil((lines * totalLength * 1.1) / Math.max(sample, 1))
}

export function parseGedcomLines(text: string): GedcomDocument {
  return runSteps(parseGedcomLinesSteps(text))
}

/** The parse in steps of a few thousand lines. */
export function parseGedcomLinesSteps(text: string): Steps<GedcomDocument> {
  return parseGedcomPartsSteps([text])
}

/**
 * The parse of a text given in parts, each of whole lines: a large file is decoded a
 * part at a time, and never made into one text.
 */
export function* parseGedcomPartsSteps(parts: readonly string[]): Steps<GedcomDocument> {
  const store = new NodeStore('', expectedLines(parts[0] ?? '', parts.reduce((length, part) => length + part.length, 0)))
  const tags = new TagTable(store)
  const cont = store.tagIndex('CONT')
  const conc = store.tagIndex('CONC')
  const fields = newLineFields()
  const malformed: SkippedLine[] = []
  // Open nodes: open[0] is the open record; entries from depth on are stale.
  const open = new Int32Array(MAX_LEVEL + 1)
  let depth = 0
  let totalLines = 0
  // After a refused line, its continuations and deeper lines are refused with it.
  let skippingBelow = Infinity

  const skip = (index: number, piece: string, reason: SkipReason) => {
    malformed.push({ line: index + 1, text: piece.slice(0, SHOWN_CHARACTERS), reason })
  }

  // The text is read in place, line by line, without splitting it first: a large
  // file has millions of lines, and a list of them all would outlive the parse.
  let index = 0
  for (const text of parts) {
    store.addSource(text)
    tags.text = text
    const ends = new LineEnds(text)
    for (let position = 0; position < text.length; index++) {
      if (index % LINES_PER_STEP === LINES_PER_STEP - 1) yield
      const start = position
      let matched = scanGedcomLine(text, position, fields, ends)
      const end = matched ? fields.end : ends.from(position)
      position = text.charCodeAt(end) === CR && text.charCodeAt(end + 1) === LF ? end + 2 : end + 1
      if (end - start > MAX_LINE_LENGTH) matched = false
      if (!matched && isBlank(text, start, end)) continue
      totalLines++
      if (end - start > MAX_LINE_LENGTH) {
        const head = text.slice(start, start + SHOWN_CHARACTERS)
        skip(index, head, 'too-long')
        const level = LEVEL.exec(head)
        if (level && Number(level[1]) < depth) depth = Number(level[1])
        skippingBelow = Math.min(skippingBelow, depth)
        continue
      }
      if (!matched) {
        skip(index, text.slice(start, end), 'malformed')
        continue
      }
      const level = readLevel(text, fields.levelStart, fields.levelEnd)
      const tag = tags.at(fields.tagStart, fields.tagEnd, fields.tagHead, fields.tagTail)

      if ((tag === cont || tag === conc) && depth > 0) {
        if (level > skippingBelow) {
          skip(index, text.slice(start, end), 'level-jump')
          continue
        }
        const target = open[level === 0 ? depth - 1 : Math.min(level - 1, depth - 1)]
        const value = text.slice(fields.valueStart, end)
        store.continueValue(target, tag === cont ? '\n' + value : value)
        continue
      }
      if (level > MAX_LEVEL) {
        skip(index, text.slice(start, end), 'too-deep')
        skippingBelow = Math.min(skippingBelow, depth)
        continue
      }
      if (depth > level) depth = level
      if (level > 0 && depth < level) {
        skip(index, text.slice(start, end), 'level-jump')
        skippingBelow = Math.min(skippingBelow, depth)
        continue
      }
      skippingBelow = Infinity
      // The store keeps the xref's letters, not the text cut here.
      const xref = fields.xrefEnd > fields.xrefStart ? text.slice(fields.xrefStart, fields.xrefEnd) : null
      // A value beginning with @@ stands for one beginning with @.
      const escaped = text.charCodeAt(fields.valueStart) === AT && text.charCodeAt(fields.valueStart + 1) === AT && fields.valueStart + 1 < end
      const node = store.add(level, xref, tag, escaped ? fields.valueStart + 1 : fields.valueStart)
      open[level] = node
      depth = level + 1
    }
  }

  const head = headOf(store)
  return storeDocument(store, gedcomVersionOf(head), head, totalLines, malformed)
}
