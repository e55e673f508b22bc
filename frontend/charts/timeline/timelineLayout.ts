// Where everything of the timeline view stands: the year scale, the item lanes of the
// personal and family layers around the life bar, and one band of event boxes per
// historical category, all in pixels of the scrollable drawing.
import { historicalCategories, type HistoricalCategory, type HistoricalEvent } from './historicalEvents'
import type { TimelineData, TimelineItem } from './buildTimeline'

export const timelineMetrics = {
  gutter: 148,
  rightMargin: 48,
  labelColumn: 132,
  lane: 30,
  firstLane: 56,
  narrowBelow: 760,
  contextPane: 340,
  contextReserve: 358,
  boxHeight: 24,
  laneGap: 8,
  minScale: 1,
  maxScale: 80,
  defaultScale: 18,
}

const m = timelineMetrics

export const clampScale = (pixelsPerYear: number) => Math.min(m.maxScale, Math.max(m.minScale, pixelsPerYear))

export const isNarrow = (panelWidth: number) => panelWidth < m.narrowBelow

/** The years drawn: one before the range and one after it. */
export function displayedYears(data: Pick<TimelineData, 'rangeFrom' | 'rangeTo'>): { from: number; to: number } | null {
  return data.rangeFrom === null || data.rangeTo === null ? null : { from: data.rangeFrom - 1, to: data.rangeTo + 1 }
}

/** The scale at which the years fill the panel, beside the context pane unless the panel is narrow. */
export function fittedScale(panelWidth: number, from: number, to: number): number {
  const room = panelWidth - (isNarrow(panelWidth) ? 0 : m.contextReserve) - m.gutter - m.rightMargin
  return clampScale(room / Math.max(1, to - from))
}

/** Years between ticks: finer as the years get wider. */
export function tickStep(pixelsPerYear: number): number {
  if (pixelsPerYear >= 40) return 1
  if (pixelsPerYear >= 16) return 5
  if (pixelsPerYear >= 6) return 10
  return 25
}

export function tickYears(from: number, to: number, pixelsPerYear: number): number[] {
  const step = tickStep(pixelsPerYear)
  const years: number[] = []
  for (let year = Math.ceil(from / step) * step; year <= to; year += step) years.push(year)
  return years
}

/**
 * First-fit lanes: each box goes into the first lane whose last box ends at least
 * 8 px before it starts, else into a new lane. Gives each box's lane and the count.
 */
export function packLanes(boxes: readonly { x: number; width: number }[]): { lanes: number[]; count: number } {
  const ends: number[] = []
  const lanes = boxes.map((box) => {
    let lane = ends.findIndex((end) => end + m.laneGap <= box.x)
    if (lane < 0) lane = ends.length
    ends[lane] = box.x + box.width
    return lane
  })
  return { lanes, count: Math.max(1, ends.length) }
}

export const itemWidth = (label: string, text: string) => 34 + 6.8 * label.length + 6 * text.length + 6

export const eventBoxWidth = (event: HistoricalEvent, pixelsPerYear: number) =>
  Math.max(6.3 * event.title.length + 26, ((event.to ?? event.from) + 1 - event.from) * pixelsPerYear)

export interface PlacedItem {
  item: TimelineItem
  text: string
  x: number
  y: number
  /** The line between the item and the life bar, at the item's x. */
  connector: { y1: number; y2: number }
}

export interface PlacedBand {
  category: HistoricalCategory
  top: number
  height: number
  boxes: { event: HistoricalEvent; x: number; y: number; width: number }[]
}

export interface TimelineDrawing {
  from: number
  to: number
  width: number
  height: number
  x: (year: number) => number
  ticks: number[]
  personal: PlacedItem[]
  family: PlacedItem[]
  /** The life bar's top, the family layer's check box and the items' connectors go by it. */
  lifeBarY: number
  lifeBar: { x: number; width: number } | null
  separatorY: number
  bandsY: number
  bands: PlacedBand[]
}

export interface DrawingOptions {
  pixelsPerYear: number
  panelHeight: number
  showPersonal: boolean
  showFamily: boolean
  enabled: ReadonlySet<HistoricalCategory>
  /** The text after an item's label: its date and detail. */
  textOf: (item: TimelineItem) => string
}

type Connector = PlacedItem['connector']

/** The layer's items in their lanes from `top` down, each with its connector to the life bar. */
function placeLayer(items: readonly TimelineItem[], x: (year: number) => number, textOf: DrawingOptions['textOf'], top: number) {
  const boxes = items.map((item) => {
    const text = textOf(item)
    return { item, text, x: x(item.yearFrac!), width: itemWidth(item.label, text) }
  })
  const { lanes, count } = packLanes(boxes)
  const withConnectors = (connector: (y: number) => Connector): PlacedItem[] =>
    boxes.map((box, i) => {
      const y = top + m.lane * lanes[i]
      return { item: box.item, text: box.text, x: box.x, y, connector: connector(y) }
    })
  return { withConnectors, count }
}

/** The whole drawing of a timeline with its events; null without a range. */
export function timelineDrawing(data: TimelineData, events: readonly HistoricalEvent[], options: DrawingOptions): TimelineDrawing | null {
  const years = displayedYears(data)
  if (!years) return null
  const { pixelsPerYear: scale } = options
  const x = (year: number) => m.gutter + (year - years.from) * scale
  const drawn = (layer: TimelineItem['layer'], shown: boolean) => (shown ? data.items.filter((item) => item.layer === layer && item.yearFrac !== null) : [])

  const personal = placeLayer(drawn('personal', options.showPersonal), x, options.textOf, m.firstLane)
  const lifeBarY = m.firstLane + m.lane * personal.count + 10
  const family = placeLayer(drawn('family', options.showFamily), x, options.textOf, lifeBarY + 40)
  const separatorY = lifeBarY + 40 + m.lane * family.count + 24
  const bandsY = separatorY + 44

  const bands: PlacedBand[] = []
  let top = 0
  for (const category of historicalCategories) {
    const all = events.filter((event) => event.category === category)
    if (all.length === 0) continue
    const shown = options.enabled.has(category) ? all : []
    const boxes = shown.map((event) => ({ event, x: x(event.from), width: eventBoxWidth(event, scale) }))
    const { lanes, count } = packLanes(boxes)
    const height = count * m.lane + 6
    bands.push({ category, top, height, boxes: boxes.map((box, i) => ({ ...box, y: bandsY + top + 2 + m.lane * lanes[i] })) })
    top += height
  }
  // 40 below the last band's top holds a band of one lane; a taller last band gets its own height.
  const last = bands.at(-1)
  const below = last ? Math.max(40, last.height + 4) : 40
  const end = data.deathYear ?? data.rangeTo!
  return {
    from: years.from,
    to: years.to,
    width: m.gutter + (years.to - years.from) * scale + m.rightMargin,
    height: Math.max(options.panelHeight, bandsY + (last?.top ?? 0) + below),
    x,
    ticks: tickYears(years.from, years.to, scale),
    personal: personal.withConnectors((y) => ({ y1: y + 10, y2: lifeBarY + 4 })),
    family: family.withConnectors((y) => ({ y1: lifeBarY + 6, y2: y + 6 })),
    lifeBarY,
    lifeBar: data.birthYear === null ? null : { x: x(data.birthYear), width: Math.max(4, (end - data.birthYear) * scale) },
    separatorY,
    bandsY,
    bands,
  }
}
