// Where a card's fold control sits: the middle of the edge towards its drawn branch.
import type { ChartLayout, ChartNode, ChartOrientation } from '../layout'
import type { ChartMode } from '../stores/treeView'

/** Cards with an outgoing line to a parent or child; in a butterfly chart not the couple's links to their children. */
export function cardsWithBranch(layout: ChartLayout, mode: ChartMode): Set<string> {
  const ids = new Set<string>()
  const byId = new Map(layout.nodes.map((n) => [n.id, n]))
  for (const edge of layout.edges) {
    if (edge.kind !== 'parent') continue
    if (mode === 'butterfly' && byId.get(edge.to)?.generation === 1) continue
    ids.add(edge.from)
  }
  return ids
}

function upstream(node: ChartNode, mode: ChartMode, orientation: ChartOrientation): boolean {
  if (mode === 'butterfly') return node.id.startsWith('L:')
  if (mode === 'hourglass') return node.generation < 0
  return mode === 'ancestors' && orientation === 'vertical'
}

export function foldPlace(node: ChartNode, mode: ChartMode, orientation: ChartOrientation): { x: number; y: number } {
  const up = upstream(node, mode, orientation)
  if (orientation === 'vertical' && mode !== 'butterfly') return { x: node.w / 2, y: up ? 0 : node.h }
  return { x: up ? 0 : node.w, y: node.h / 2 }
}
