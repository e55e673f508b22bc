// The ancestors of one person as a box chart, one card per ancestor line: a person
// reached along two lines is drawn twice, once for each Kekule number.
import type { FamilyGraph } from '../queries/loadFamilyGraph'
import { boxLayoutMetrics, cardLink, finishLayout, placeCard, type ChartEdge, type ChartLayout, type ChartNode, type LayoutOptions } from './geometry'

// Kekule numbers of generation g lie below 2^(g + 1); deeper, they would no longer be
// exact integers and the card ids made of them would clash. The limit also ends a
// chart over parent links that run in a circle, whatever generation count is asked.
export const maxPedigreeGenerations = 52

export function pedigreeCardId(personId: string, kekule: number): string {
  return `${personId}#${kekule}`
}

/**
 * Each card sits midway between its parents, the father's branch first; a card whose
 * parents are not drawn (none known, the generation limit, folded) takes the next
 * leaf slot. Horizontal charts grow to the right, vertical ones upwards.
 */
export function layoutPedigree(graph: FamilyGraph, rootId: string, generations: number, options: LayoutOptions = {}): ChartLayout {
  const metrics = boxLayoutMetrics(options)
  const collapsed = options.collapsed ?? new Set<string>()
  const depthLimit = Math.min(generations, maxPedigreeGenerations)
  const direction = metrics.horizontal ? 1 : -1
  const nodes: ChartNode[] = []
  const edges: ChartEdge[] = []
  let leaves = 0

  const visit = (personId: string, kekule: number, depth: number): { id: string; slot: number } => {
    const id = pedigreeCardId(personId, kekule)
    const parents = graph.parents.get(personId) ?? [null, null]
    const hasParents = parents[0] !== null || parents[1] !== null
    const folded = collapsed.has(id)
    const expanded = hasParents && depth < depthLimit && !folded
    const drawn: { id: string; slot: number }[] = []
    if (expanded) {
      if (parents[0] !== null) drawn.push(visit(parents[0], kekule * 2, depth + 1))
      if (parents[1] !== null) drawn.push(visit(parents[1], kekule * 2 + 1, depth + 1))
    }
    const slot = drawn.length > 0 ? (drawn[0].slot + drawn[drawn.length - 1].slot) / 2 : leaves++
    nodes.push(
      // 0 - depth: the root's generation is 0, not −0.
      placeCard(metrics, direction * depth, slot, { id, personId, kind: 'person', generation: 0 - depth, kekule, hasMore: hasParents && !expanded, folded }),
    )
    for (const parent of drawn) edges.push(cardLink(id, parent.id, 'parent'))
    return { id, slot }
  }

  visit(rootId, 1, 0)
  return finishLayout(metrics, nodes, edges)
}
