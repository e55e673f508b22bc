import { describe, expect, it } from 'vitest'
import { visibleEdges, visibleNodes } from './culling'
import { layoutKey } from './layoutKey'
import { centreOn, easedStep, fitTransform, maxZoom, minZoom, wheelFactor, zoomAround } from './viewTransform'
import type { ChartEdge, ChartNode } from '../layout'

describe('the view transform', () => {
  it('fits a small chart at exactly 100 %, centred', () => {
    expect(fitTransform({ x: 0, y: 0, w: 200, h: 100 }, { w: 800, h: 600 })).toEqual({ k: 1, x: 300, y: 250 })
  })

  it('fits a large chart with 40 pixels around it', () => {
    const fit = fitTransform({ x: 0, y: 0, w: 1440, h: 520 }, { w: 800, h: 600 })
    expect(fit.k).toBeCloseTo(0.5)
    expect(fit.x).toBeCloseTo(40)
  })

  it('zooms with the wheel keeping the point under the pointer', () => {
    const zoomed = zoomAround({ x: 0, y: 0, k: 1 }, wheelFactor(100), { x: 400, y: 300 })
    expect(zoomed.k).toBeCloseTo(Math.exp(-0.18))
    expect((400 - zoomed.x) / zoomed.k).toBeCloseTo(400)
  })

  it.each([
    [-100000, maxZoom],
    [100000, minZoom],
  ])('never zooms past the limits (deltaY %d)', (deltaY, k) => {
    expect(zoomAround({ x: 0, y: 0, k: 1 }, wheelFactor(deltaY), { x: 0, y: 0 }).k).toBe(k)
  })

  it('centres a card at least at 60 %, keeping a larger zoom', () => {
    expect(centreOn({ x: 100, y: 50 }, { x: 0, y: 0, k: 0.2 }, { w: 800, h: 600 })).toEqual({ k: 0.6, x: 340, y: 270 })
    expect(centreOn({ x: 100, y: 50 }, { x: 0, y: 0, k: 2 }, { w: 800, h: 600 }).k).toBe(2)
  })

  it('eases out', () => {
    const from = { x: 0, y: 0, k: 1 }
    const to = { x: 100, y: 0, k: 2 }
    expect(easedStep(from, to, 0)).toEqual(from)
    expect(easedStep(from, to, 1)).toEqual(to)
    expect(easedStep(from, to, 0.5).x).toBeCloseTo(87.5)
  })
})

const node = (id: string, x: number, y: number): ChartNode => ({ id, personId: id, kind: 'person', x, y, w: 100, h: 50, generation: 0, hasMore: false, folded: false })

describe('culling', () => {
  const nodes = [node('in', 10, 10), node('margin', 850, 10), node('out', 900, 10), node('left', -179, 0), node('farLeft', -181, 0)]
  it('draws the cards within 80 screen pixels of the viewport', () => {
    expect(visibleNodes(nodes, { x: 0, y: 0, k: 1 }, { w: 800, h: 600 }).map((n) => n.id)).toEqual(['in', 'margin', 'left'])
    // At 50 % the margin is 160 chart units.
    expect(visibleNodes(nodes, { x: 0, y: 0, k: 0.5 }, { w: 400, h: 300 }).map((n) => n.id)).toEqual(['in', 'margin', 'out', 'left', 'farLeft'])
  })

  it('culls lines only from 1,500 lines on', () => {
    const edge = (i: number): ChartEdge => ({ id: `e${i}`, from: i === 0 ? 'in' : `x${i}`, to: `y${i}`, kind: 'parent', path: '' })
    expect(visibleEdges(Array.from({ length: 1499 }, (_, i) => edge(i)), [nodes[0]!])).toHaveLength(1499)
    expect(visibleEdges(Array.from({ length: 1500 }, (_, i) => edge(i)), [nodes[0]!])).toHaveLength(1)
  })
})

describe('layout keys', () => {
  it.each([
    ['ancestors', 'vertical', 'p1', 'p2', 'ancestors:vertical:p1:'],
    ['butterfly', 'vertical', 'p1', 'p2', 'butterfly:horizontal:p1:p2'],
    ['descendants', 'horizontal', null, null, 'descendants:horizontal::'],
  ] as const)('%s %s', (mode, orientation, root, partner, key) => {
    expect(layoutKey(mode, orientation, root, partner)).toBe(key)
  })
})
