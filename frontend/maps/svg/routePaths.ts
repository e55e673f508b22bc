// The SVG map's route lines from the route features. A flow keeps its arc from one slider
// step to the next, so its projected points and its key are kept with the arc, and a flow
// whose feature stayed keeps its path object: a step then redraws only the flows whose
// width or rank changed, and passes over the others without comparing them.
import type { LonLat } from '../data/geometry'
import type { RouteFeatures, RouteLineProps } from '../migration/routes'
import { cssVar, flowColor, flowLineWidth, trackColor } from '../view/categoryStyles'

/** The SVG map draws at most this many route lines. */
export const maxSvgRoutes = 1000

export interface RoutePath {
  key: string
  points: string
  color: string
  width: number
  opacity: number
  tip: string
  properties: RouteLineProps
}

type Project = (lon: number, lat: number) => [number, number]

const pointList = (points: readonly (readonly [number, number])[]) => points.map((point) => `${point[0].toFixed(1)},${point[1].toFixed(1)}`).join(' ')

export function projectLine(coords: readonly LonLat[], project: Project): string {
  return pointList(coords.map(([lon, lat]) => project(lon, lat)))
}

// Points closer than this to the line kept between their neighbours are left out: they
// change nothing that shows, but each costs the browser a join to paint and raster.
const routeTolerance = 0.2

// The points are read by index, not taken apart: a map draws its routes once per view,
// mostly before the engine has optimised this, when taking a pair apart costs an iterator.

/** How far the point is from the segment a–b. */
function segmentDistance(p: readonly [number, number], a: readonly [number, number], b: readonly [number, number]): number {
  const ax = a[0]
  const ay = a[1]
  const dx = b[0] - ax
  const dy = b[1] - ay
  const squared = dx * dx + dy * dy
  const along = squared === 0 ? 0 : Math.max(0, Math.min(1, ((p[0] - ax) * dx + (p[1] - ay) * dy) / squared))
  return Math.hypot(p[0] - ax - along * dx, p[1] - ay - along * dy)
}

/** The points of the projected line, without those within the tolerance of the line kept (Douglas–Peucker). */
export function keptPoints(points: readonly [number, number][], tolerance = routeTolerance): [number, number][] {
  if (points.length <= 2) return [...points]
  const keep = new Uint8Array(points.length)
  keep[0] = keep[points.length - 1] = 1
  // Spans still to look at, as pairs of first and last point.
  const spans = [0, points.length - 1]
  while (spans.length > 0) {
    const last = spans.pop()!
    const first = spans.pop()!
    let farthest = -1
    let distance = tolerance
    for (let i = first + 1; i < last; i++) {
      const off = segmentDistance(points[i], points[first], points[last])
      if (off > distance) {
        farthest = i
        distance = off
      }
    }
    if (farthest < 0) continue
    keep[farthest] = 1
    spans.push(first, farthest, farthest, last)
  }
  const kept: [number, number][] = []
  for (let i = 0; i < points.length; i++) if (keep[i] === 1) kept.push(points[i])
  return kept
}

/** A route's points on the screen, as few as draw the same line. */
export function projectRoute(coords: readonly LonLat[], project: Project): string {
  return pointList(keptPoints(coords.map((coord) => project(coord[0], coord[1]))))
}

/** A drawer of route paths that remembers each arc's points for as long as the projection stays. */
export function routePathDrawer(): (features: RouteFeatures['lines'], project: Project, maximum: number) => RoutePath[] {
  let projectedFor: Project | null = null
  let points = new WeakMap<readonly LonLat[], string>()
  let flowPaths = new WeakMap<RouteFeatures['lines']['features'][number], RoutePath>()
  const arcKeys = new WeakMap<readonly LonLat[], string>()
  let nextKey = 0
  return (features, project, maximum) => {
    if (project !== projectedFor) {
      projectedFor = project
      points = new WeakMap()
      flowPaths = new WeakMap()
    }
    return features.features.slice(0, maximum).map((feature, index) => {
      const flow = feature.properties.c < 0
      const known = flow ? flowPaths.get(feature) : undefined
      if (known) return known
      const coords = feature.geometry.coordinates
      let drawn = points.get(coords)
      if (drawn === undefined) points.set(coords, (drawn = projectRoute(coords, project)))
      let key = flow ? arcKeys.get(coords) : `l${index}`
      if (key === undefined) arcKeys.set(coords, (key = `f${nextKey++}`))
      const path: RoutePath = {
        key,
        points: drawn,
        color: cssVar(flow ? flowColor : trackColor(feature.properties.c)),
        width: flow ? flowLineWidth(feature.properties.w) : 2,
        opacity: flow ? 0.55 : 0.85,
        tip: `${feature.properties.from} → ${feature.properties.to}`,
        properties: feature.properties,
      }
      if (flow) flowPaths.set(feature, path)
      return path
    })
  }
}
