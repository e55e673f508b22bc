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
  /** A line whose every turn is slight has bevel joins: see `routeJoin`. */
  join: 'round' | 'bevel'
  opacity: number
  tip: string
  properties: RouteLineProps
}

type Project = (lon: number, lat: number) => [number, number]

const pointList = (points: readonly (readonly [number, number])[]) => points.map((point) => `${point[0].toFixed(1)},${point[1].toFixed(1)}`).join(' ')

/** A line as drawn: its points, and how far its sharpest turn bends (see `sharpestBend`). */
interface DrawnRoute {
  points: string
  bend: number
}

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

/**
 * 1 − cos(θ/2) for the line's sharpest turn θ, taken on the points as written (to 0.1 px):
 * a round join of a stroke of half-width r reaches r times this beyond a bevel join.
 */
export function sharpestBend(points: readonly (readonly [number, number])[]): number {
  let bend = 0
  let px = 0
  let py = 0
  // The direction of the last segment, none before the first.
  let ux = 0
  let uy = 0
  for (let i = 0; i < points.length; i++) {
    const x = +points[i][0].toFixed(1)
    const y = +points[i][1].toFixed(1)
    const vx = x - px
    const vy = y - py
    // A point written where the one before it was makes no segment.
    if (i > 0 && (vx !== 0 || vy !== 0)) {
      const length = Math.hypot(vx, vy)
      if (ux !== 0 || uy !== 0) {
        const cos = (ux * vx + uy * vy) / length
        bend = Math.max(bend, 1 - Math.sqrt(Math.max(0, (1 + cos) / 2)))
      }
      ux = vx / length
      uy = vy / length
    }
    px = x
    py = y
  }
  return bend
}

// How far a round join may reach beyond a bevel one for the line to take bevel joins: far
// below what anti-aliasing shows. Flows, each a single great-circle arc, turn only slightly
// at every point; the stroker makes an arc at each round join, which the raster pays for.
const joinTolerance = 0.01

/** The join of a line of the width whose sharpest turn bends by `bend`. */
export function routeJoin(width: number, bend: number): 'round' | 'bevel' {
  return (width / 2) * bend <= joinTolerance ? 'bevel' : 'round'
}

function drawnRoute(coords: readonly LonLat[], project: Project): DrawnRoute {
  const kept = keptPoints(coords.map((coord) => project(coord[0], coord[1])))
  return { points: pointList(kept), bend: sharpestBend(kept) }
}

/** A route's points on the screen, as few as draw the same line. */
export function projectRoute(coords: readonly LonLat[], project: Project): string {
  return drawnRoute(coords, project).points
}

/** A drawer of route paths that remembers each arc's points for as long as the projection stays. */
export function routePathDrawer(): (features: RouteFeatures['lines'], project: Project, maximum: number) => RoutePath[] {
  let projectedFor: Project | null = null
  let routes = new WeakMap<readonly LonLat[], DrawnRoute>()
  let flowPaths = new WeakMap<RouteFeatures['lines']['features'][number], RoutePath>()
  const arcKeys = new WeakMap<readonly LonLat[], string>()
  let nextKey = 0
  return (features, project, maximum) => {
    if (project !== projectedFor) {
      projectedFor = project
      routes = new WeakMap()
      flowPaths = new WeakMap()
    }
    return features.features.slice(0, maximum).map((feature, index) => {
      const flow = feature.properties.c < 0
      const known = flow ? flowPaths.get(feature) : undefined
      if (known) return known
      const coords = feature.geometry.coordinates
      let drawn = routes.get(coords)
      if (drawn === undefined) routes.set(coords, (drawn = drawnRoute(coords, project)))
      let key = flow ? arcKeys.get(coords) : `l${index}`
      if (key === undefined) arcKeys.set(coords, (key = `f${nextKey++}`))
      const width = flow ? flowLineWidth(feature.properties.w) : 2
      const path: RoutePath = {
        key,
        points: drawn.points,
        color: cssVar(flow ? flowColor : trackColor(feature.properties.c)),
        width,
        join: routeJoin(width, drawn.bend),
        opacity: flow ? 0.55 : 0.85,
        tip: `${feature.properties.from} → ${feature.properties.to}`,
        properties: feature.properties,
      }
      if (flow) flowPaths.set(feature, path)
      return path
    })
  }
}
