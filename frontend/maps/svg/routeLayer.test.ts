// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import type { RouteLineProps } from '../migration/routes'
import { routeLayer } from './routeLayer'
import type { RoutePath } from './routePaths'

const props = (c: number, w: number): RouteLineProps => ({ personId: c < 0 ? '' : 'p1', c, w, from: 'A', to: 'B', fromYear: 1850, toYear: 1860, km: 10 })
const flow = (key: string, points: string, width = 3): RoutePath => ({ key, points, color: 'var(--acc)', width, opacity: 0.55, tip: `${key} tip`, properties: props(-1, width) })
const line = (index: number, points: string): RoutePath => ({ key: `l${index}`, points, color: 'var(--info)', width: 2, opacity: 0.85, tip: `line ${index}`, properties: props(index, 1) })

function layer() {
  const group = document.createElementNS('http://www.w3.org/2000/svg', 'g')
  const polylines = () => [...group.querySelectorAll('polyline')]
  const drawn = () => polylines().map((element) => [element.getAttribute('points'), element.getAttribute('stroke-width'), element.getAttribute('aria-label')])
  const attributes = () => polylines().map((element) => ['points', 'stroke', 'stroke-width', 'stroke-opacity', 'data-c', 'aria-label'].map((name) => element.getAttribute(name)).join('|'))
  return { group, layer: routeLayer(group), polylines, drawn, attributes }
}

// Lines are named once the page is idle; here that is the task after the draw.
const idle = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('routeLayer', () => {
  it('keeps the element of a flow that stays, gives the element of one that left to one that came, and drops the rest', async () => {
    const { layer: routes, polylines, drawn } = layer()
    routes.draw([flow('f1', '0,0 1,1'), flow('f2', '2,2 3,3'), flow('f3', '4,4 5,5')])
    await idle()
    const before = polylines()
    routes.draw([flow('f4', '6,6 7,7', 5), flow('f1', '0,0 1,1', 9)])
    expect(polylines()).toHaveLength(2)
    // No element was made: f1 kept its own, f4 took one of a flow that left.
    expect(polylines()[0]).toBe(before[0])
    expect(before.slice(1)).toContain(polylines()[1])
    // The step leaves the names as they were; the idle page gives each its line's.
    expect(drawn()).toEqual([
      ['0,0 1,1', '9', 'f1 tip'],
      ['6,6 7,7', '5', expect.stringMatching(/^f[23] tip$/)],
    ])
    await idle()
    expect(drawn()).toEqual([
      ['0,0 1,1', '9', 'f1 tip'],
      ['6,6 7,7', '5', 'f4 tip'],
    ])
    routes.draw([])
    expect(polylines()).toEqual([])
  })

  it('gives a flow that comes the element of one of its width that left, so only its points change', () => {
    const { layer: routes, polylines } = layer()
    routes.draw([flow('f1', 'a', 5), flow('f2', 'b', 3)])
    const [wide, narrow] = polylines()
    routes.draw([flow('f3', 'c', 5), flow('f4', 'd', 3), flow('f5', 'e', 7)])
    expect([wide, narrow].map((element) => element.getAttribute('points'))).toEqual(['c', 'd'])
    expect(polylines().map((element) => element.getAttribute('stroke-width'))).toEqual(['5', '3', '7'])
  })

  it('puts persons’ lines in their order, also in elements that flows had', () => {
    const { layer: routes, drawn } = layer()
    routes.draw([flow('f1', 'a'), flow('f2', 'b'), flow('f3', 'c')])
    routes.draw([line(0, 'p'), line(1, 'q'), line(2, 'r'), line(3, 's')])
    expect(drawn().map(([points]) => points)).toEqual(['p', 'q', 'r', 's'])
    routes.draw([line(0, 'p'), line(1, 'q2')])
    expect(drawn().map(([points]) => points)).toEqual(['p', 'q2'])
  })

  it('gives the line under the pointer its tip, also when a step gives its element to another line, and takes it away after', () => {
    const { layer: routes, polylines } = layer()
    routes.draw([flow('f1', 'a'), flow('f2', 'b')])
    const tips = () => polylines().map((element) => element.querySelector('title')?.textContent ?? null)
    expect(tips()).toEqual([null, null])
    const second = polylines()[1]
    second.dispatchEvent(new Event('pointerover', { bubbles: true }))
    expect(tips()).toEqual([null, 'f2 tip'])
    routes.draw([flow('f1', 'a'), flow('f3', 'c')])
    expect(tips()).toEqual([null, 'f3 tip'])
    second.dispatchEvent(new Event('pointerout', { bubbles: true }))
    expect(tips()).toEqual([null, null])
  })

  it('draws after any run of steps what a new layer draws of the last, and names its lines once idle', async () => {
    const projected = (keys: string, shift: number, width = 3) => [...keys].map((key) => flow(`f${key}`, `${key.charCodeAt(0) + shift},0`, width))
    const steps: RoutePath[][] = [
      projected('abcd', 0),
      projected('cdef', 0),
      projected('abef', 0, 5),
      [],
      projected('bcdg', 0),
      // Another projection: the same flows, other points.
      projected('abcdg', 1),
      [line(0, 'p'), line(1, 'q'), line(2, 'r')],
      projected('acg', 1),
      [line(0, 's'), line(1, 'p')],
      projected('abcdefg', 1, 7),
    ]
    const { layer: routes, attributes } = layer()
    for (const [i, step] of steps.entries()) {
      routes.draw(step)
      // Some steps follow one another before the page is idle.
      if (i % 3 === 1) continue
      const fresh = layer()
      fresh.layer.draw(step)
      await idle()
      // Flows in any order, persons' lines in theirs.
      const inOrder = step.some((path) => path.properties.c >= 0)
      const compared = (drawn: string[]) => (inOrder ? drawn : drawn.sort())
      expect(compared(attributes())).toEqual(compared(fresh.attributes()))
    }
  })

  it('finds the line under a click on the line or on its tip', () => {
    const { layer: routes, polylines, group } = layer()
    routes.draw([flow('f1', 'a'), flow('f2', 'b')])
    const second = polylines().find((element) => element.getAttribute('points') === 'b')!
    expect(routes.pathAt(second)?.key).toBe('f2')
    second.dispatchEvent(new Event('pointerover', { bubbles: true }))
    expect(routes.pathAt(second.querySelector('title'))?.key).toBe('f2')
    expect(routes.pathAt(group)).toBeNull()
    expect(routes.pathAt(null)).toBeNull()
  })
})
