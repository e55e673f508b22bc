// The cards and lines of the box charts, and the geometry they share: where a card of
// a given generation and breadth slot stands, and how a line runs between two cards.

export type ChartOrientation = 'horizontal' | 'vertical'

/** One card of a box chart. */
export interface ChartNode {
  /** Unique in its layout; it also names the card in the folded set and the card offsets. */
  id: string
  personId: string
  kind: 'person' | 'spouse'
  /** Top-left corner in chart units (pixels at 100 % zoom). */
  x: number
  y: number
  w: number
  h: number
  /** 0 for the root, negative for ancestors, positive for descendants. */
  generation: number
  /** Pedigree cards only; 1 for the root. */
  kekule?: number
  /** The graph holds relatives in the chart's direction that this card does not show. */
  hasMore: boolean
  /** The user folded this card's branch. */
  folded: boolean
}

export interface ChartEdge {
  id: string
  from: string
  to: string
  /** `parent` joins a person with a parent or child, `spouse` a person with a partner card. */
  kind: 'parent' | 'spouse'
  /** SVG path data. */
  path: string
}

export interface ChartLayout {
  nodes: ChartNode[]
  edges: ChartEdge[]
  /** Extent of all cards; the layouts shift their cards so the smallest x and y are 0. */
  width: number
  height: number
}

export interface BoxMetricsOptions {
  orientation?: ChartOrientation
  cardW?: number
  cardH?: number
  /** The gap between generations. */
  gapX?: number
  /** The gap between neighbouring cards of one generation. */
  gapY?: number
}

export interface LayoutOptions extends BoxMetricsOptions {
  /** Ids of the cards whose branch the user folded. */
  collapsed?: ReadonlySet<string>
  /** Descendant charts: draw partner cards (default true). */
  includeSpouses?: boolean
  /** Descendant charts: the id of the root card (default the root's person id). */
  rootNodeId?: string
}

/** The generation axis is called depth, the axis along which siblings stand breadth. */
export interface BoxLayoutMetrics {
  horizontal: boolean
  w: number
  h: number
  dSize: number
  dGap: number
  bSize: number
  bGap: number
}

export const defaultCardW = 190
export const defaultCardH = 64
export const defaultGapX = 56
export const defaultGapY = 14

export function boxLayoutMetrics(options: BoxMetricsOptions = {}): BoxLayoutMetrics {
  const w = options.cardW ?? defaultCardW
  const h = options.cardH ?? defaultCardH
  const dGap = options.gapX ?? defaultGapX
  const bGap = options.gapY ?? defaultGapY
  const horizontal = options.orientation !== 'vertical'
  // The gaps keep their meaning in both orientations; only the card sides swap.
  return horizontal ? { horizontal, w, h, dSize: w, dGap, bSize: h, bGap } : { horizontal, w, h, dSize: h, dGap, bSize: w, bGap }
}

/** The top-left corner of a card; depth and breadth may be negative or fractional. */
export function nodePosition(metrics: BoxLayoutMetrics, depth: number, breadth: number): { x: number; y: number } {
  const along = depth * (metrics.dSize + metrics.dGap)
  const across = breadth * (metrics.bSize + metrics.bGap)
  return metrics.horizontal ? { x: along, y: across } : { x: across, y: along }
}

/** A card of the metrics' size at a generation and breadth slot. */
export function placeCard(metrics: BoxLayoutMetrics, depth: number, breadth: number, card: Omit<ChartNode, 'x' | 'y' | 'w' | 'h'>): ChartNode {
  const { x, y } = nodePosition(metrics, depth, breadth)
  // Field by field: merging objects by spreading made large charts many times slower.
  const { id, personId, kind, generation, kekule, hasMore, folded } = card
  return { id, personId, kind, x, y, w: metrics.w, h: metrics.h, generation, kekule, hasMore, folded }
}

/** A line between two cards, its id made of theirs ("a>b" to a parent or child, "a=b" to a partner); `finishLayout` draws it. */
export function cardLink(from: string, to: string, kind: ChartEdge['kind']): ChartEdge {
  return { id: `${from}${kind === 'parent' ? '>' : '='}${to}`, from, to, kind, path: '' }
}

type Box = Pick<ChartNode, 'x' | 'y' | 'w' | 'h'>

/** An elbow line from the side of `from` that faces `to` into the facing side of `to`. */
export function edgePath(metrics: Pick<BoxLayoutMetrics, 'horizontal'>, from: Box, to: Box): string {
  if (metrics.horizontal) {
    const forward = to.x >= from.x
    const startX = forward ? from.x + from.w : from.x
    const endX = forward ? to.x : to.x + to.w
    return `M${startX},${from.y + from.h / 2} H${(startX + endX) / 2} V${to.y + to.h / 2} H${endX}`
  }
  const forward = to.y >= from.y
  const startY = forward ? from.y + from.h : from.y
  const endY = forward ? to.y : to.y + to.h
  return `M${from.x + from.w / 2},${startY} V${(startY + endY) / 2} H${to.x + to.w / 2} V${endY}`
}

/** Paths for the edges between the given cards; an edge whose card is missing is left out. */
function routeEdges(metrics: Pick<BoxLayoutMetrics, 'horizontal'>, nodes: readonly ChartNode[], edges: readonly ChartEdge[]): ChartEdge[] {
  const byId = new Map(nodes.map((node) => [node.id, node]))
  const routed: ChartEdge[] = []
  for (const edge of edges) {
    const from = byId.get(edge.from)
    const to = byId.get(edge.to)
    if (from && to) routed.push({ ...edge, path: edgePath(metrics, from, to) })
  }
  return routed
}

/** The right and bottom edge of the cards. */
export function extentOf(nodes: readonly ChartNode[]): { width: number; height: number } {
  let width = -Infinity
  let height = -Infinity
  for (const node of nodes) {
    width = Math.max(width, node.x + node.w)
    height = Math.max(height, node.y + node.h)
  }
  return { width, height }
}

/** Shifts the cards so the chart starts at 0,0, draws the lines and measures the chart. */
export function finishLayout(metrics: BoxLayoutMetrics, nodes: readonly ChartNode[], edges: readonly ChartEdge[]): ChartLayout {
  if (nodes.length === 0) return { nodes: [...nodes], edges: [...edges], width: 0, height: 0 }
  let minX = Infinity
  let minY = Infinity
  for (const node of nodes) {
    minX = Math.min(minX, node.x)
    minY = Math.min(minY, node.y)
  }
  const shifted = nodes.map((node) => ({ ...node, x: node.x - minX, y: node.y - minY }))
  return { nodes: shifted, edges: routeEdges(metrics, shifted, edges), ...extentOf(shifted) }
}
