// Cards the user dragged aside: their offsets are kept per chart and laid over a
// freshly computed layout.
import { boxLayoutMetrics, edgePath, extentOf, type ChartLayout, type ChartOrientation } from './geometry'

/** Node id → [dx, dy] in whole chart units. */
export type CardOffsets = Readonly<Record<string, readonly [number, number]>>

// The offsets come from a stored setting; an entry that is not two numbers moves nothing.
function offsetOf(offsets: CardOffsets, id: string): readonly [number, number] | null {
  if (!Object.hasOwn(offsets, id)) return null
  const offset: unknown = offsets[id]
  if (!Array.isArray(offset) || offset.length !== 2) return null
  const [dx, dy] = offset
  return Number.isFinite(dx) && Number.isFinite(dy) ? [dx, dy] : null
}

/**
 * Moves the cards with an offset and redraws their lines. The chart is not shifted back
 * to 0,0 and never shrinks, so a card dragged above or left of it has negative coordinates.
 */
export function applyCardOffsets(layout: ChartLayout, offsets: CardOffsets, orientation: ChartOrientation): ChartLayout {
  if (layout.nodes.length === 0 || Object.keys(offsets).length === 0) return layout
  const moved = new Set<string>()
  const nodes = layout.nodes.map((node) => {
    const offset = offsetOf(offsets, node.id)
    if (!offset) return node
    moved.add(node.id)
    return { ...node, x: node.x + offset[0], y: node.y + offset[1] }
  })
  if (moved.size === 0) return layout
  const metrics = boxLayoutMetrics({ orientation })
  const byId = new Map(nodes.map((node) => [node.id, node]))
  const edges = layout.edges.map((edge) => {
    const from = byId.get(edge.from)
    const to = byId.get(edge.to)
    if (!from || !to || !(moved.has(edge.from) || moved.has(edge.to))) return edge
    return { ...edge, path: edgePath(metrics, from, to) }
  })
  const extent = extentOf(nodes)
  return { nodes, edges, width: Math.max(layout.width, extent.width), height: Math.max(layout.height, extent.height) }
}
