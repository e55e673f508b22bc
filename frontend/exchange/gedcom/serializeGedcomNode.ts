// A node subtree back to GEDCOM lines, the form in which unknown data is kept.
// Values are written as stored: no line is cut and no CONC is made.

import type { GedcomNode } from './nodeStore'

export function serializeGedcomNode(node: GedcomNode, baseLevel: number = node.level): string[] {
  const out: string[] = []
  // A subtree is the run of deeper nodes after its top, in file order: written as
  // it lies, without recursion, so a deep subtree cannot exhaust the stack.
  const { store } = node
  const end = store.subtreeEnd(node.index)
  for (let index = node.index; index < end; index++) {
    const current = store.node(index)
    const level = current.level - baseLevel
    const [first, ...rest] = current.value.split('\n')
    let line = `${level} ${current.xref ? current.xref + ' ' : ''}${current.tag}`
    if (current.value !== '') line += ' ' + first
    out.push(line)
    for (const more of rest) out.push(`${level + 1} CONT ${more}`)
  }
  return out
}
