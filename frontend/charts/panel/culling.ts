// Only what lies in view is drawn, so a chart of thousands of cards pans smoothly.
import type { ChartEdge, ChartNode } from '../layout'
import type { Size, ViewTransform } from './viewTransform'

/** Screen pixels around the viewport in which cards are still drawn. */
export const cullMargin = 80
/** From this many lines on, only those touching a drawn card are drawn. */
export const edgeCullFrom = 1500

export function visibleNodes(nodes: readonly ChartNode[], view: ViewTransform, viewport: Size): ChartNode[] {
  const left = (-cullMargin - view.x) / view.k
  const top = (-cullMargin - view.y) / view.k
  const right = (viewport.w + cullMargin - view.x) / view.k
  const bottom = (viewport.h + cullMargin - view.y) / view.k
  return nodes.filter((n) => n.x + n.w >= left && n.x <= right && n.y + n.h >= top && n.y <= bottom)
}

export function visibleEdges(edges: readonly ChartEdge[], drawn: readonly ChartNode[]): readonly ChartEdge[] {
  if (edges.length < edgeCullFrom) return edges
  const ids = new Set(drawn.map((n) => n.id))
  return edges.filter((e) => ids.has(e.from) || ids.has(e.to))
}
