// GEDCOM text to a tree of nodes, in one pass with a stack of open nodes.
// Lines that do not parse are listed, never fatal.

import { appendChild, makeNode, type GedcomDocument, type GedcomNode, type GedcomVersion, type SkipReason, type SkippedLine } from './gedcomNode'

/** Deeper lines are refused: no reader needs them and they only cost memory. */
export const MAX_LEVEL = 255
/** Longer lines are refused; ordinary files stay far below (notes are split with CONC). */
export const MAX_LINE_LENGTH = 1 << 20

const LINE = /^\s*(\d+)\s+(?:(@[^@\s]+@)\s+)?([A-Za-z0-9_]+)(?: (.*))?$/
const LEVEL = /^\s*(\d+)\s/
const BLANK = /^\s*$/
const SHOWN_CHARACTERS = 80

function versionOf(head: GedcomNode | null): GedcomVersion {
  const gedc = head?.children.find((child) => child.tag === 'GEDC')
  const vers = gedc?.children.find((child) => child.tag === 'VERS')?.value.trim() ?? ''
  if (vers.startsWith('7')) return '7.0'
  if (vers.startsWith('5.5.1')) return '5.5.1'
  if (vers.startsWith('5.5')) return '5.5'
  return 'unknown'
}

/** One text per tag: a large file repeats a few dozen tags millions of times. */
function internTag(tags: Map<string, string>, written: string): string {
  let tag = tags.get(written)
  if (tag === undefined) {
    tag = written.toUpperCase()
    tags.set(written, tag)
  }
  return tag
}

export function parseGedcomLines(text: string): GedcomDocument {
  const tags = new Map<string, string>()
  // A plain split is several times faster than one by pattern, and most files end lines with LF alone.
  const pieces = text.includes('\r') ? text.split(/\r\n|\n|\r/) : text.split('\n')
  if (pieces.length > 0 && pieces[pieces.length - 1] === '') pieces.pop()

  const records: GedcomNode[] = []
  const malformed: SkippedLine[] = []
  const stack: GedcomNode[] = []
  let totalLines = 0
  // After a refused line, its continuations and deeper lines are refused with it.
  let skippingBelow = Infinity

  const skip = (index: number, piece: string, reason: SkipReason) => {
    malformed.push({ line: index + 1, text: piece.slice(0, SHOWN_CHARACTERS), reason })
  }

  for (let index = 0; index < pieces.length; index++) {
    const piece = pieces[index]
    const match = piece.length > MAX_LINE_LENGTH ? null : LINE.exec(piece)
    if (!match && BLANK.test(piece)) continue
    totalLines++
    if (piece.length > MAX_LINE_LENGTH) {
      skip(index, piece, 'too-long')
      const level = LEVEL.exec(piece.slice(0, SHOWN_CHARACTERS))
      if (level && Number(level[1]) < stack.length) stack.length = Number(level[1])
      skippingBelow = Math.min(skippingBelow, stack.length)
      continue
    }
    if (!match) {
      skip(index, piece, 'malformed')
      continue
    }
    const level = Number(match[1])
    const tag = internTag(tags, match[3])
    const value = match[4] ?? ''
    const continuation = tag === 'CONT' || tag === 'CONC'

    if (continuation && stack.length > 0) {
      if (level > skippingBelow) {
        skip(index, piece, 'level-jump')
        continue
      }
      const target = stack[level === 0 ? stack.length - 1 : Math.min(level - 1, stack.length - 1)]
      target.value += tag === 'CONT' ? '\n' + value : value
      target.lines++
      continue
    }
    if (level > MAX_LEVEL) {
      skip(index, piece, 'too-deep')
      skippingBelow = Math.min(skippingBelow, stack.length)
      continue
    }
    if (stack.length > level) stack.length = level
    if (level > 0 && stack.length < level) {
      skip(index, piece, 'level-jump')
      skippingBelow = Math.min(skippingBelow, stack.length)
      continue
    }
    skippingBelow = Infinity
    const node = makeNode(level, match[2] ?? null, tag, value.startsWith('@@') ? value.slice(1) : value, index + 1)
    if (level === 0) records.push(node)
    else appendChild(stack[level - 1], node)
    stack.push(node)
  }

  const head = records.find((record) => record.tag === 'HEAD') ?? null
  return { version: versionOf(head), records, head, totalLines, malformed }
}
