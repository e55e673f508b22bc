// A node subtree back to GEDCOM lines, the form in which unknown data is kept.
// Values are written as stored: no line is cut and no CONC is made.

import type { GedcomNode } from './nodeStore'

export function serializeGedcomNode(node: GedcomNode, baseLevel: number = node.level): string[] {
  const out: string[] = []
  // Depth first without recursion, so a deep subtree cannot exhaust the stack.
  const pending: GedcomNode[] = [node]
  while (pending.length > 0) {
    const current = pending.pop()!
    const level = current.level - baseLevel
    const [first, ...rest] = current.value.split('\n')
    let line = `${level} ${current.xref ? current.xref + ' ' : ''}${current.tag}`
    if (current.value !== '') line += ' ' + first
    out.push(line)
    for (const more of rest) out.push(`${level + 1} CONT ${more}`)
    for (let i = current.children.length - 1; i >= 0; i--) pending.push(current.children[i])
  }
  return out
}
