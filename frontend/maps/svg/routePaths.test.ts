import { describe, expect, it } from 'vitest'
import type { LonLat } from '../data/geometry'
import type { RouteFeatures, RouteLineProps } from '../migration/routes'
import { flowLineWidth } from '../view/categoryStyles'
import { projectLine, routePathDrawer } from './routePaths'

const arcA: LonLat[] = [[5, 52], [0, 50], [-70, 42]]
const arcB: LonLat[] = [[4, 51], [10, 53]]
const line = (coords: LonLat[], c: number, w: number): RouteFeatures['lines']['features'][number] => ({
  type: 'Feature',
  geometry: { type: 'LineString', coordinates: coords },
  properties: { personId: c < 0 ? '' : 'p1', c, w, from: 'A', to: 'B', fromYear: 1850, toYear: 1860, km: 10 } satisfies RouteLineProps,
})
const collection = (features: RouteFeatures['lines']['features']): RouteFeatures['lines'] => ({ type: 'FeatureCollection', features })
const shift = (dx: number) => (lon: number, lat: number): [number, number] => [lon * 2 + dx, -lat * 3]

describe('routePathDrawer', () => {
  it('draws the same points as a plain projection, and a flow keeps its key when the slider reorders the flows', () => {
    const draw = routePathDrawer()
    const project = shift(0)
    const first = draw(collection([line(arcA, -1, 3), line(arcB, -1, 2)]), project, 1000)
    const next = draw(collection([line(arcB, -1, 9), line(arcA, -1, 3)]), project, 1000)
    expect(first.map((path) => path.points)).toEqual([projectLine(arcA, project), projectLine(arcB, project)])
    expect(next.map((path) => path.points)).toEqual([projectLine(arcB, project), projectLine(arcA, project)])
    expect(next.map((path) => path.key)).toEqual([first[1].key, first[0].key])
    expect(new Set(first.map((path) => path.key)).size).toBe(2)
    expect(next.map((path) => path.width)).toEqual([flowLineWidth(9), flowLineWidth(3)])
  })

  it('keeps the path of a flow whose feature stayed, and projects anew when the view moves', () => {
    const draw = routePathDrawer()
    const flow = line(arcA, -1, 3)
    const project = shift(0)
    const [first] = draw(collection([flow]), project, 1000)
    expect(draw(collection([line(arcB, -1, 2), flow]), project, 1000)[1]).toBe(first)
    expect(draw(collection([flow]), shift(100), 1000)[0].points).toBe(projectLine(arcA, shift(100)))
  })

  it('draws a person’s lines in their track colour, keyed by position, up to the maximum', () => {
    const draw = routePathDrawer()
    const paths = draw(collection([line(arcA, 0, 1), line(arcB, 9, 1), line(arcA, 2, 1)]), shift(0), 2)
    expect(paths.map(({ key, color, width, opacity }) => ({ key, color, width, opacity }))).toEqual([
      { key: 'l0', color: 'var(--info)', width: 2, opacity: 0.85 },
      { key: 'l1', color: 'var(--f)', width: 2, opacity: 0.85 },
    ])
  })
})
