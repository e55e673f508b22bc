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

export function projectLine(coords: readonly LonLat[], project: Project): string {
  let points = ''
  for (const [lon, lat] of coords) {
    const [x, y] = project(lon, lat)
    points += `${points === '' ? '' : ' '}${x.toFixed(1)},${y.toFixed(1)}`
  }
  return points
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
      if (drawn === undefined) points.set(coords, (drawn = projectLine(coords, project)))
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
