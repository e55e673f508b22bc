import { describe, expect, it } from 'vitest'
import type { TimelineData, TimelineItem } from './buildTimeline'
import type { HistoricalCategory, HistoricalEvent } from './historicalEvents'
import { historicalCategories } from './historicalEvents'
import { fittedScale, packLanes, tickStep, tickYears, timelineDrawing, type DrawingOptions } from './timelineLayout'

const item = (id: string, layer: TimelineItem['layer'], yearFrac: number | null, label = 'Geboorte'): TimelineItem => ({
  id,
  layer,
  kind: layer === 'personal' ? 'fact' : 'siblingEvent',
  personId: 'p',
  factId: id,
  label,
  detail: '',
  date: { kind: 'text', text: '' },
  sortJdn: null,
  year: yearFrac === null ? null : Math.floor(yearFrac),
  yearFrac,
  age: null,
})

const data = (items: TimelineItem[], more: Partial<TimelineData> = {}): TimelineData => ({
  items,
  birthYear: 1900,
  deathYear: 1950,
  fromYear: 1900,
  toYear: 1950,
  rangeFrom: 1900,
  rangeTo: 1950,
  places: [],
  regions: [],
  ...more,
})

const options = (more: Partial<DrawingOptions> = {}): DrawingOptions => ({
  pixelsPerYear: 10,
  panelHeight: 0,
  showPersonal: true,
  showFamily: true,
  enabled: new Set<HistoricalCategory>(historicalCategories),
  textOf: () => '',
  ...more,
})

const event = (id: string, from: number, category: HistoricalCategory, to?: number): HistoricalEvent => ({ id, title: 'x'.repeat(10), description: '', from, ...(to ? { to } : {}), category })

describe('the scale of the timeline', () => {
  it.each([
    ['beside the context pane', 1000, 1899, 1951, (1000 - 358 - 148 - 48) / 52],
    ['without the reserve in a narrow panel', 759, 1899, 1951, (759 - 148 - 48) / 52],
    ['with the reserve from 760 on', 760, 1899, 1951, (760 - 358 - 148 - 48) / 52],
    ['never below 1 pixel a year', 800, 1000, 2000, 1],
    ['never above 80 pixels a year', 4000, 1949, 1951, 80],
  ])('fits %s', (_case, width, from, to, expected) => {
    expect(fittedScale(width, from, to)).toBeCloseTo(expected, 9)
  })

  it.each([
    [40, 1],
    [39.9, 5],
    [16, 5],
    [15.9, 10],
    [6, 10],
    [5.9, 25],
  ])('ticks at %d pixels a year every %d years', (scale, step) => {
    expect(tickStep(scale)).toBe(step)
  })

  it('ticks at the multiples of the step within the years', () => {
    expect(tickYears(1899, 1951, 10)).toEqual([1900, 1910, 1920, 1930, 1940, 1950])
  })
})

describe('the lanes', () => {
  it('put a box into the first lane that ends 8 pixels before it, else a new one', () => {
    expect(packLanes([
      { x: 0, width: 100 },
      { x: 107, width: 10 },
      { x: 108, width: 10 },
      { x: 125, width: 10 },
    ])).toEqual({ lanes: [0, 1, 0, 1], count: 2 })
    expect(packLanes([])).toEqual({ lanes: [], count: 1 })
  })
})

describe('the drawing', () => {
  it('stacks the personal lanes, the life bar, the family lanes and the bands', () => {
    const drawing = timelineDrawing(data([item('a', 'personal', 1900), item('b', 'personal', 1901), item('c', 'family', 1920), item('t', 'personal', null)]), [event('w', 1914, 'war', 1918), event('e', 1929, 'economy')], options())!
    expect([drawing.from, drawing.to, drawing.width]).toEqual([1899, 1951, 148 + 52 * 10 + 48])
    // The two personal items overlap, so they take two lanes; the text date is not drawn.
    expect(drawing.personal.map((placed) => [placed.item.id, placed.x, placed.y])).toEqual([
      ['a', 158, 56],
      ['b', 168, 86],
    ])
    expect(drawing.lifeBarY).toBe(56 + 60 + 10)
    expect(drawing.family.map((placed) => placed.y)).toEqual([126 + 40])
    expect(drawing.separatorY).toBe(166 + 30 + 24)
    expect(drawing.bandsY).toBe(220 + 44)
    expect(drawing.bands.map((band) => [band.category, band.top, band.height, band.boxes.map((box) => box.y)])).toEqual([
      ['war', 0, 36, [266]],
      ['economy', 36, 36, [302]],
    ])
    expect(drawing.height).toBe(264 + 36 + 40)
    expect(drawing.lifeBar).toEqual({ x: 158, width: 500 })
  })

  it('keeps one lane for a layer switched off, and a band one lane high for a category switched off', () => {
    const drawing = timelineDrawing(
      data([item('a', 'personal', 1900), item('b', 'personal', 1901), item('c', 'family', 1920)]),
      [event('w1', 1914, 'war'), event('w2', 1915, 'war')],
      options({ showPersonal: false, showFamily: false, enabled: new Set() }),
    )!
    expect([drawing.personal, drawing.family, drawing.lifeBarY]).toEqual([[], [], 96])
    expect(drawing.bands.map((band) => [band.category, band.height, band.boxes.length])).toEqual([['war', 36, 0]])
  })

  it('draws a life of one year from the year before to the year after, and no life bar without a birth', () => {
    const drawing = timelineDrawing(data([], { birthYear: null, deathYear: null, rangeFrom: 1900, rangeTo: 1900 }), [], options({ panelHeight: 900 }))!
    expect([drawing.from, drawing.to, drawing.lifeBar, drawing.height]).toEqual([1899, 1901, null, 900])
    expect(timelineDrawing(data([], { rangeFrom: null, rangeTo: null }), [], options())).toBeNull()
  })

  it('makes room under a last band of several lanes', () => {
    const drawing = timelineDrawing(data([]), [event('w1', 1914, 'war'), event('w2', 1915, 'war')], options())!
    expect(drawing.bands[0].height).toBe(66)
    expect(drawing.height).toBe(drawing.bandsY + 70)
  })
})
