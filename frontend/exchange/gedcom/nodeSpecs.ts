// What the converters of other formats share: plain nodes, their xrefs and
// extension tags, and their numbering into a document.

import { headOf, storeDocument, type GedcomDocument, type NodeChild, type NodeSpec } from './gedcomNode'
import { NodeStore } from './nodeStore'
import { runSteps, stepEnds, type Steps } from '@/shell/lib/pacer'

export function nodeSpec(tag: string, value: string | null = null, children: NodeChild[] = []): NodeSpec {
  return { tag, value, children }
}

/** The id S 1 gives @S_1@. */
export function toXref(id: string): string {
  return '@' + id.replace(/[@\s]/g, '_') + '@'
}

/** Prefix GRAMPS and key childref give _GRAMPS_CHILDREF. */
export function extensionTag(prefix: string, key: string): string {
  return ('_' + prefix + '_' + key.replace(/[^A-Za-z0-9]+/g, '_')).toUpperCase()
}

const LINE_BREAK = /[\r\n]/

function isNode(child: NodeChild): child is NodeSpec {
  return typeof child === 'object' && child !== null
}

/** Numbers the lines as they would be if the document were written out. */
export function documentFromNodes(specs: NodeSpec[], version: GedcomDocument['version'] = '7.0'): GedcomDocument {
  return runSteps(documentFromNodesSteps(specs, version))
}

/** The numbering in steps: the page may take a turn between records. */
export function* documentFromNodesSteps(specs: NodeSpec[], version: GedcomDocument['version'] = '7.0'): Steps<GedcomDocument> {
  const store = new NodeStore()
  // The values a line each, the source the store reads them from; a value of
  // several lines is kept whole, its lines left blank in the source.
  const lines: string[] = []
  let sourceLength = 0
  let counter = 1
  let records = 0
  // Depth first without recursion: converters may build deep trees from deep input.
  const pending: { spec: NodeSpec; level: number }[] = []
  for (let i = specs.length - 1; i >= 0; i--) pending.push({ spec: specs[i], level: 0 })
  while (pending.length > 0) {
    const { spec, level } = pending.pop()!
    const value = spec.value ?? ''
    const node = store.add(level, spec.xref ? toXref(spec.xref) : null, store.tagIndex(spec.tag), sourceLength)
    const lineCount = 1 + (value.match(/\n/g)?.length ?? 0)
    const severalLines = LINE_BREAK.test(value)
    if (severalLines) store.setJoinedValue(node, value)
    const line = severalLines ? '\n'.repeat(lineCount - 1) : value
    lines.push(line)
    sourceLength += line.length + 1
    store.setLineCount(node, lineCount)
    counter += lineCount
    if (level === 0) {
      if (stepEnds(records++)) yield
    }
    const children = spec.children.filter(isNode)
    for (let i = children.length - 1; i >= 0; i--) pending.push({ spec: children[i], level: level + 1 })
  }
  store.setSource(lines.join('\n'))
  return storeDocument(store, version, headOf(store), counter - 1, [])
}
