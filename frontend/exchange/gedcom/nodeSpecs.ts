// What the converters of other formats share: plain nodes, their xrefs and
// extension tags, and their numbering into a document.

import type { GedcomDocument, NodeChild, NodeSpec } from './gedcomNode'
import { NO_NODE, NodeStore, type GedcomNode } from './nodeStore'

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

function isNode(child: NodeChild): child is NodeSpec {
  return typeof child === 'object' && child !== null
}

/** Numbers the lines as they would be if the document were written out. */
export function documentFromNodes(specs: NodeSpec[], version: GedcomDocument['version'] = '7.0'): GedcomDocument {
  const store = new NodeStore()
  // The values one after another, the source the store reads them from.
  const values: string[] = []
  let valuesLength = 0
  let counter = 1
  const records: GedcomNode[] = []
  /** The last child so far of each node, by the node's index. */
  const lastChild: number[] = []
  // Depth first without recursion: converters may build deep trees from deep input.
  const pending: { spec: NodeSpec; level: number; parent: number }[] = []
  for (let i = specs.length - 1; i >= 0; i--) pending.push({ spec: specs[i], level: 0, parent: NO_NODE })
  while (pending.length > 0) {
    const { spec, level, parent } = pending.pop()!
    const value = spec.value ?? ''
    const previous = parent === NO_NODE ? NO_NODE : lastChild[parent]
    const node = store.add(level, spec.xref ? toXref(spec.xref) : null, store.tagIndex(spec.tag), valuesLength, valuesLength + value.length, counter, parent, previous)
    values.push(value)
    valuesLength += value.length
    lastChild[node] = NO_NODE
    store.setLineCount(node, 1 + (value.match(/\n/g)?.length ?? 0))
    counter += store.lineCount(node)
    if (parent === NO_NODE) records.push(store.node(node))
    else lastChild[parent] = node
    const children = spec.children.filter(isNode)
    for (let i = children.length - 1; i >= 0; i--) pending.push({ spec: children[i], level: level + 1, parent: node })
  }
  store.source = values.join('')
  return {
    version,
    nodes: store,
    records,
    head: records.find((record) => record.tag === 'HEAD') ?? null,
    totalLines: counter - 1,
    malformed: [],
  }
}
