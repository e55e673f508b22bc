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

describe('routeLayer', () => {
  it('keeps the element of a flow that stays, gives the element of one that left to one that came, and drops the rest', () => {
    const { layer: routes, polylines, drawn } = layer()
    routes.draw([flow('f1', '0,0 1,1'), flow('f2', '2,2 3,3'), flow('f3', '4,4 5,5')])
    const before = polylines()
    routes.draw([flow('f4', '6,6 7,7', 5), flow('f1', '0,0 1,1', 9)])
    expect(polylines()).toHaveLength(2)
    // No element was made: f1 kept its own, f4 took one of a flow that left.
    expect(polylines()[0]).toBe(before[0])
    expect(before.slice(1)).toContain(polylines()[1])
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

  it('leaves the names alone while moving, names every shown line once at rest, and at once when drawn at rest', () => {
    const { layer: routes, polylines } = layer()
    const names = () => polylines().map((element) => element.getAttribute('aria-label'))
    routes.draw([flow('f1', 'a'), flow('f2', 'b')])
    expect(names()).toEqual(['f1 tip', 'f2 tip'])
    // Twice over: a layer that names only after the first motion fails the second.
    for (const [next, last] of [
      ['f3', 'f4'],
      ['f5', 'f6'],
    ]) {
      const before = names()
      routes.setMoving(true)
      // f1 keeps its name; the other takes an element and its old name, the third a new one.
      routes.draw([flow('f1', 'a'), flow(next, 'c'), flow('other', 'd')])
      expect(names()).toEqual([...before, null])
      routes.draw([flow('f1', 'a'), flow(last, 'e'), flow('other', 'd')])
      expect(names()).toEqual([...before, null])
      // The pointer's tip follows each step at once.
      polylines()[1].dispatchEvent(new Event('pointerover', { bubbles: true }))
      expect(polylines()[1].querySelector('title')?.textContent).toBe(`${last} tip`)
      polylines()[1].dispatchEvent(new Event('pointerout', { bubbles: true }))
      routes.setMoving(false)
      expect(names()).toEqual(['f1 tip', `${last} tip`, 'other tip'])
      routes.draw([flow('f1', 'a'), flow(last, 'e')])
    }
    // Drawn at rest (a filter, a mode): named with the drawing.
    routes.draw([flow('f7', 'a'), flow('f8', 'b')])
    expect(names().sort()).toEqual(['f7 tip', 'f8 tip'])
  })

  it('draws after any run of steps, moving or not, what a new layer draws of the last, and names it all at rest', () => {
    const projected = (keys: string, shift: number, width = 3) => [...keys].map((key) => flow(`f${key}`, `${key.charCodeAt(0) + shift},0`, width))
    // How a step is drawn: at rest; while moving, then coming to rest; or while moving on.
    type Motion = 'rest' | 'lands' | 'moves'
    const steps: [Motion, RoutePath[]][] = [
      ['rest', projected('abcd', 0)],
      ['moves', projected('cdef', 0)],
      ['lands', projected('abef', 0, 5)],
      ['rest', []],
      ['moves', projected('bcdg', 0)],
      // Another projection: the same flows, other points.
      ['moves', projected('abcdg', 1)],
      ['lands', [line(0, 'p'), line(1, 'q'), line(2, 'r')]],
      ['moves', projected('acg', 1)],
      ['moves', [line(0, 's'), line(1, 'p')]],
      ['lands', projected('abcdefg', 1, 7)],
      ['rest', projected('abcdefg', 2, 7)],
    ]
    const { layer: routes, attributes } = layer()
    const unnamed = (drawn: string[]) => drawn.map((attributes) => attributes.replace(/\|[^|]*$/, ''))
    for (const [motion, step] of steps) {
      if (motion !== 'rest') routes.setMoving(true)
      routes.draw(step)
      if (motion === 'lands') routes.setMoving(false)
      const fresh = layer()
      fresh.layer.draw(step)
      // Flows in any order, persons' lines in theirs; while moving, all but the names.
      const inOrder = step.some((path) => path.properties.c >= 0)
      const compared = (drawn: string[]) => (motion === 'moves' ? unnamed : (all: string[]) => all)(inOrder ? drawn : drawn.sort())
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
