import { describe, expect, it } from 'vitest'
import { boxLayoutMetrics, cardLink, edgePath, finishLayout, nodePosition, placeCard, type ChartNode } from './geometry'

const horizontal = boxLayoutMetrics()
const vertical = boxLayoutMetrics({ orientation: 'vertical' })

const box = (x: number, y: number) => ({ x, y, w: 190, h: 64 })

describe('box metrics and positions', () => {
  it('keeps the generation gap and the neighbour gap in both orientations', () => {
    expect(horizontal).toEqual({ horizontal: true, w: 190, h: 64, dSize: 190, dGap: 56, bSize: 64, bGap: 14 })
    expect(vertical).toEqual({ horizontal: false, w: 190, h: 64, dSize: 64, dGap: 56, bSize: 190, bGap: 14 })
    expect(boxLayoutMetrics({ cardW: 100, cardH: 40, gapX: 20, gapY: 4 })).toEqual({ horizontal: true, w: 100, h: 40, dSize: 100, dGap: 20, bSize: 40, bGap: 4 })
  })

  it.each([
    ['horizontal', horizontal, 1, 1, { x: 246, y: 78 }],
    ['horizontal', horizontal, -2, 0.5, { x: -492, y: 39 }],
    ['vertical', vertical, 1, 1, { x: 204, y: 120 }],
    ['vertical', vertical, -1, 2.5, { x: 510, y: -120 }],
  ])('%s: depth %d, breadth %d', (_name, metrics, depth, breadth, expected) => {
    expect(nodePosition(metrics, depth, breadth)).toEqual(expected)
  })
})

describe('edge paths', () => {
  it.each([
    ['to the right', horizontal, box(0, 0), box(246, 78), 'M190,32 H218 V110 H246'],
    ['to the left', horizontal, box(246, 78), box(0, 0), 'M246,110 H218 V32 H190'],
    ['to a card half a slot away', horizontal, box(0, 0), box(246, 19.5), 'M190,32 H218 V51.5 H246'],
    ['downwards', vertical, box(0, 0), box(204, 120), 'M95,64 V92 H299 V120'],
    ['upwards', vertical, box(0, 120), box(0, 0), 'M95,120 V92 H95 V64'],
    ['at negative coordinates', horizontal, box(0, 39), box(-254, 0), 'M0,71 H-32 V32 H-64'],
  ])('%s', (_name, metrics, from, to, path) => {
    expect(edgePath(metrics, from, to)).toBe(path)
  })
})

describe('finishLayout', () => {
  const card = (id: string, depth: number, breadth: number): ChartNode =>
    placeCard(horizontal, depth, breadth, { id, personId: id, kind: 'person', generation: 0, hasMore: false, folded: false })

  it('gives an empty chart no size', () => {
    expect(finishLayout(horizontal, [], [])).toEqual({ nodes: [], edges: [], width: 0, height: 0 })
  })

  it('shifts the cards to 0,0, measures them and draws the lines between them', () => {
    const layout = finishLayout(horizontal, [card('a', -1, -0.5), card('b', 0, 0)], [cardLink('b', 'a', 'parent'), cardLink('b', 'gone', 'parent')])
    expect(layout.nodes.map(({ id, x, y }) => [id, x, y])).toEqual([
      ['a', 0, 0],
      ['b', 246, 39],
    ])
    expect([layout.width, layout.height]).toEqual([436, 103])
    // A line to a card that is not drawn is left out.
    expect(layout.edges).toEqual([{ id: 'b>a', from: 'b', to: 'a', kind: 'parent', path: 'M246,71 H218 V32 H190' }])
  })
})
