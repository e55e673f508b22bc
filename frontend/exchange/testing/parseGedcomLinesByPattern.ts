// The reader of GEDCOM lines as first written, one regular expression per line:
// plain enough to trust, and the measure of the faster reader that replaced it.

import { gedcomVersionOf, MAX_LEVEL, MAX_LINE_LENGTH, NodeStore, type GedcomDocument, type GedcomNode, type SkipReason, type SkippedLine } from '../gedcom'

// One line from where the sticky pattern starts: white space here never spans a line end.
const LINE = /[^\S\r\n]*(\d+)[^\S\r\n]+(?:(@[^@\s]+@)[^\S\r\n]+)?([A-Za-z0-9_]+)(?: ([^\r\n]*))?(?=[\r\n]|$)/y
const LINE_END = /[\r\n]/g
const LEVEL = /^\s*(\d+)\s/
const BLANK = /^\s*$/
const CR = 13
const LF = 10
const SHOWN_CHARACTERS = 80

export function parseGedcomLinesByPattern(text: string): GedcomDocument {
  const store = new NodeStore(text)
  const records: GedcomNode[] = []
  const malformed: SkippedLine[] = []
  // Open nodes: stack[0] is the open record; entries from depth on are stale.
  const stack: number[] = []
  let depth = 0
  let totalLines = 0
  // After a refused line, its continuations and deeper lines are refused with it.
  let skippingBelow = Infinity

  const skip = (index: number, piece: string, reason: SkipReason) => {
    malformed.push({ line: index + 1, text: piece.slice(0, SHOWN_CHARACTERS), reason })
  }

  // The text is read in place, line by line, without splitting it first: a large
  // file has millions of lines, and a list of them all would outlive the parse.
  let position = 0
  for (let index = 0; position < text.length; index++) {
    LINE.lastIndex = position
    let match = LINE.exec(text)
    let end: number
    if (match) end = LINE.lastIndex
    else {
      LINE_END.lastIndex = position
      end = LINE_END.exec(text)?.index ?? text.length
    }
    const start = position
    position = text.charCodeAt(end) === CR && text.charCodeAt(end + 1) === LF ? end + 2 : end + 1
    if (end - start > MAX_LINE_LENGTH) match = null
    if (!match && BLANK.test(text.slice(start, end))) continue
    totalLines++
    if (end - start > MAX_LINE_LENGTH) {
      const head = text.slice(start, start + SHOWN_CHARACTERS)
      skip(index, head, 'too-long')
      const level = LEVEL.exec(head)
      if (level && Number(level[1]) < depth) depth = Number(level[1])
      skippingBelow = Math.min(skippingBelow, depth)
      continue
    }
    if (!match) {
      skip(index, text.slice(start, end), 'malformed')
      continue
    }
    const level = Number(match[1])
    const tag = match[3].toUpperCase()
    const value = match[4] ?? ''
    const continuation = tag === 'CONT' || tag === 'CONC'

    if (continuation && depth > 0) {
      if (level > skippingBelow) {
        skip(index, text.slice(start, end), 'level-jump')
        continue
      }
      const target = stack[level === 0 ? depth - 1 : Math.min(level - 1, depth - 1)]
      store.continueValue(target, tag === 'CONT' ? '\n' + value : value)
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
    // The value runs to the line end; a value beginning with @@ stands for one beginning with @.
    const valueStart = end - value.length + (value.startsWith('@@') ? 1 : 0)
    const node = store.add(level, match[2] ?? null, store.tagIndex(tag), valueStart)
    if (level === 0) records.push(store.node(node))
    stack[depth++] = node
  }

  const head = records.find((record) => record.tag === 'HEAD') ?? null
  return { version: gedcomVersionOf(head), nodes: store, records, head, totalLines, malformed }
}
