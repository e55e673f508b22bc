// What the converters of other formats share: plain nodes, their xrefs and
// extension tags, and their numbering into a document.

import { appendChild, makeNode, type GedcomDocument, type GedcomNode, type NodeChild, type NodeSpec } from './gedcomNode'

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
  let counter = 1
  const records: GedcomNode[] = []
  // Depth first without recursion: converters may build deep trees from deep input.
  const pending: { spec: NodeSpec; level: number; parent: GedcomNode | null }[] = []
  for (let i = specs.length - 1; i >= 0; i--) pending.push({ spec: specs[i], level: 0, parent: null })
  while (pending.length > 0) {
    const { spec, level, parent } = pending.pop()!
    const value = spec.value ?? ''
    const node = makeNode(level, spec.xref ? toXref(spec.xref) : null, spec.tag, value, counter)
    node.lines = 1 + (value.match(/\n/g)?.length ?? 0)
    counter += node.lines
    if (parent) appendChild(parent, node)
    else records.push(node)
    const children = spec.children.filter(isNode)
    for (let i = children.length - 1; i >= 0; i--) pending.push({ spec: children[i], level: level + 1, parent: node })
  }
  return {
    version,
    records,
    head: records.find((record) => record.tag === 'HEAD') ?? null,
    totalLines: counter - 1,
    malformed: [],
  }
}
