// A couple's ancestors mirrored around their common children: the person's pedigree
// grows to the left, the partner's to the right, the children stand in between.
import type { FamilyGraph } from '../queries/loadFamilyGraph'
import { boxLayoutMetrics, cardLink, finishLayout, type BoxLayoutMetrics, type ChartEdge, type ChartLayout, type ChartNode, type LayoutOptions } from './geometry'
import { layoutPedigree, pedigreeCardId } from './pedigree'

interface Side {
  nodes: ChartNode[]
  edges: ChartEdge[]
  rootCardId: string
}

/**
 * One pedigree with its ids prefixed, moved so its root card stands at (`rootX`, 0).
 * Only the folded ids with the side's prefix fold its cards.
 */
function pedigreeSide(graph: FamilyGraph, rootId: string, up: number, options: LayoutOptions, prefix: string, mirrored: boolean, rootX: number): Side {
  const collapsed = new Set<string>()
  for (const id of options.collapsed ?? []) if (id.startsWith(prefix)) collapsed.add(id.slice(prefix.length))
  const layout = layoutPedigree(graph, rootId, up, { ...options, orientation: 'horizontal', collapsed })
  // A pedigree always draws its root card.
  const root = layout.nodes.find((node) => node.id === pedigreeCardId(rootId, 1))!
  const nodes = layout.nodes.map((node) => ({
    ...node,
    id: prefix + node.id,
    x: rootX + (mirrored ? root.x - node.x : node.x - root.x),
    y: node.y - root.y,
  }))
  const edges = layout.edges.map((edge) => ({ ...edge, id: prefix + edge.id, from: prefix + edge.from, to: prefix + edge.to }))
  return { nodes, edges, rootCardId: prefix + root.id }
}

/** The children drawn between the two roots: the person's, and with a partner only the common ones. */
function coupleChildren(graph: FamilyGraph, personId: string, partnerId: string | null): string[] {
  const partnerChildren = partnerId === null ? null : new Set(graph.children.get(partnerId) ?? [])
  const children = new Set(graph.children.get(personId) ?? [])
  return [...children].filter((child) => child !== personId && child !== partnerId && (partnerChildren === null || partnerChildren.has(child)))
}

/** One column between the roots, centred on their middle line. */
function childColumn(metrics: BoxLayoutMetrics, x: number, children: readonly string[]): ChartNode[] {
  const step = metrics.h + metrics.bGap
  const top = metrics.h / 2 - (children.length * metrics.h + (children.length - 1) * metrics.bGap) / 2
  return children.map((personId, i) => ({
    id: `c:${personId}`,
    personId,
    kind: 'person',
    x,
    y: top + i * step,
    w: metrics.w,
    h: metrics.h,
    generation: 1,
    hasMore: false,
    folded: false,
  }))
}

/**
 * Always horizontal. Without a partner the chart is the person's pedigree with all of
 * the person's children; a partner without common children is joined to the person by
 * one partner line.
 */
export function layoutButterfly(graph: FamilyGraph, personId: string, partnerId: string | null, up: number, options: LayoutOptions = {}): ChartLayout {
  const metrics = boxLayoutMetrics({ ...options, orientation: 'horizontal' })
  const column = metrics.w + metrics.dGap
  const sides = [pedigreeSide(graph, personId, up, options, 'L:', true, 0)]
  if (partnerId !== null) sides.push(pedigreeSide(graph, partnerId, up, options, 'R:', false, 2 * column))
  const children = childColumn(metrics, column, coupleChildren(graph, personId, partnerId))

  const edges = sides.flatMap((side) => side.edges)
  for (const child of children) for (const side of sides) edges.push(cardLink(side.rootCardId, child.id, 'parent'))
  if (sides.length === 2 && children.length === 0) edges.push(cardLink(sides[0].rootCardId, sides[1].rootCardId, 'spouse'))
  return finishLayout(metrics, [...sides.flatMap((side) => side.nodes), ...children], edges)
}
