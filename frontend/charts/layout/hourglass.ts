// Ancestors and descendants of one person in one chart, joined at the person's card.
import type { FamilyGraph } from '../queries/loadFamilyGraph'
import { layoutDescendants } from './descendants'
import { boxLayoutMetrics, finishLayout, type ChartLayout, type LayoutOptions } from './geometry'
import { layoutPedigree, pedigreeCardId } from './pedigree'

/**
 * The two halves share the root card's id, so the lines of both meet at one card:
 * ancestors to the left (horizontal) or above (vertical), descendants to the right or below.
 */
export function layoutHourglass(graph: FamilyGraph, rootId: string, up: number, down: number, options: LayoutOptions = {}): ChartLayout {
  const metrics = boxLayoutMetrics(options)
  const rootCardId = pedigreeCardId(rootId, 1)
  const pedigree = layoutPedigree(graph, rootId, up, options)
  const descendants = layoutDescendants(graph, rootId, down, { ...options, rootNodeId: rootCardId })

  // A horizontal pedigree grows to the right; mirrored, the ancestors stand left of the root.
  const ancestors = metrics.horizontal ? pedigree.nodes.map((node) => ({ ...node, x: -node.x - node.w })) : pedigree.nodes
  // Both layouts always draw their root card.
  const ancestorRoot = ancestors.find((node) => node.id === rootCardId)!
  const descendantRoot = descendants.nodes.find((node) => node.id === rootCardId)!
  const dx = ancestorRoot.x - descendantRoot.x
  const dy = ancestorRoot.y - descendantRoot.y
  const below = descendants.nodes.filter((node) => node !== descendantRoot).map((node) => ({ ...node, x: node.x + dx, y: node.y + dy }))
  return finishLayout(metrics, [...ancestors, ...below], [...pedigree.edges, ...descendants.edges])
}
