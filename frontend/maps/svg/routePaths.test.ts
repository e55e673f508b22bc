import { describe, expect, it } from 'vitest'
import type { LonLat } from '../data/geometry'
import type { RouteFeatures, RouteLineProps } from '../migration/routes'
import { flowLineWidth } from '../view/categoryStyles'
import { greatCircleArc } from '../data/geometry'
import { keptPoints, projectLine, projectRoute, routePathDrawer } from './routePaths'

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

describe('keptPoints', () => {
  it.each<[string, [number, number][], [number, number][]]>([
    ['a straight line to its ends', [[0, 0], [1, 0], [2, 0], [3, 0]], [[0, 0], [3, 0]]],
    ['a point 0.19 px off the line', [[0, 0], [5, 0.19], [10, 0]], [[0, 0], [10, 0]]],
    ['a point 0.21 px off the line', [[0, 0], [5, 0.21], [10, 0]], [[0, 0], [5, 0.21], [10, 0]]],
    ['a line that runs on past its end and back', [[0, 0], [10, 0], [5, 0]], [[0, 0], [10, 0], [5, 0]]],
    ['a loop back to its start', [[0, 0], [4, 4], [0, 0]], [[0, 0], [4, 4], [0, 0]]],
    ['a line of two points as it is', [[0, 0], [0, 0]], [[0, 0], [0, 0]]],
  ])('keeps of %s what shows', (_, points, kept) => expect(keptPoints(points)).toEqual(kept))

  const distanceToLine = ([px, py]: [number, number], line: [number, number][]) =>
    Math.min(
      ...line.slice(1).map(([bx, by], i) => {
        const [ax, ay] = line[i]
        const t = Math.max(0, Math.min(1, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2 || 1)))
        return Math.hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay))
      }),
    )

  // Pixels per degree as the map has them at the zoom; the arc bends more than 0.2 px between its points only close up.
  it.each([
    [2, true],
    [9, false],
  ])('draws an arc at zoom %d within 0.2 px of every point of it, with fewer points: %s', (zoom, fewer) => {
    const scale = (512 * 2 ** zoom) / 360
    const points = greatCircleArc({ lat: 52.37, lon: 4.9 }, { lat: 40.7, lon: -74 }, 48).map(([lon, lat]): [number, number] => [lon * scale, -lat * scale])
    const kept = keptPoints(points)
    expect([kept[0], kept.at(-1)]).toEqual([points[0], points.at(-1)])
    expect(kept.length < points.length).toBe(fewer)
    for (const point of points) expect(distanceToLine(point, kept)).toBeLessThanOrEqual(0.2)
  })

  it('gives a route the points of the kept line in the form of a plain projection', () => {
    const straight: LonLat[] = [[0, 0], [1, 0], [2, 0]]
    expect(projectRoute(straight, shift(0))).toBe(projectLine([straight[0], straight[2]], shift(0)))
  })
})
