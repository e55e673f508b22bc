// Tracks into what the maps draw: each person's lines up to a year, or, above 5000 moves,
// the moves between the same two places merged into flows whose width is the number of persons.
import { categoryOf, type MapCategory } from '../data/categories'
import { arcSegmentCount, greatCircleArc, partialLine, type LonLat } from '../data/geometry'
import { flowsAt } from './flowCounts'
import { flowIndex, type FlowEnds, type FlowIndex } from './flowIndex'
import type { MigrationLeg, MigrationTracks } from './tracks'

export const maxRouteLines = 5000

export interface RouteLine {
  personId: string
  track: number
  coords: LonLat[]
  from: string
  to: string
  fromYear: number
  toYear: number
  km: number
}

export interface RouteStop {
  personId: string
  track: number
  placeId: string
  name: string
  lat: number
  lon: number
  year: number
  category: MapCategory
}

export interface RouteLines {
  kind: 'lines'
  lines: RouteLine[]
  stops: RouteStop[]
}

export interface RouteFlow {
  fromId: string
  toId: string
  from: string
  to: string
  coords: LonLat[]
  persons: number
  km: number
  firstYear: number
}

export interface RouteFlows {
  kind: 'flows'
  flowCount: number
  legs: number
  flows: RouteFlow[]
}

const arcs = new WeakMap<FlowEnds, LonLat[]>()

/** The leg's great-circle arc, one segment per 150 km begun; computed once per leg (or flow's ends). */
export function legArc(leg: FlowEnds): LonLat[] {
  let arc = arcs.get(leg)
  if (!arc) arcs.set(leg, (arc = greatCircleArc(leg.from, leg.to, arcSegmentCount(leg.km))))
  return arc
}

/** How much of a leg is drawn at a year: it grows during the year before its arrival. */
export function legProgress(leg: MigrationLeg, year: number | null): number {
  const arrival = leg.to.year
  if (year === null || year >= arrival) return 1
  const start = Math.max(leg.from.year, arrival - 1)
  if (year <= start) return 0
  return (year - start) / (arrival - start)
}

// A flow drawn with the same number of persons as at the last step is the same object, and
// so is its feature: a slider step then makes objects only for the flows that changed.
const lastFlows = new WeakMap<FlowIndex, (RouteFlow | undefined)[]>()
const flowFeatures = new WeakMap<RouteFlow, RouteFeatures['lines']['features'][number]>()

// A flow's ends, with their places, distance and arc, are read when the flow is drawn: a
// map draws the largest flows, not all 5000. The getters are the class's, since ones made
// per object cost more than the rest of the flow.
class IndexedFlow implements RouteFlow {
  readonly #index: FlowIndex
  readonly #flow: number
  #ends: FlowEnds | null = null

  constructor(
    index: FlowIndex,
    flow: number,
    readonly persons: number,
    readonly firstYear: number,
  ) {
    this.#index = index
    this.#flow = flow
  }

  #first(): FlowEnds {
    return (this.#ends ??= this.#index.ends(this.#flow))
  }

  get fromId(): string {
    return this.#first().from.placeId
  }

  get toId(): string {
    return this.#first().to.placeId
  }

  get from(): string {
    return this.#first().from.name
  }

  get to(): string {
    return this.#first().to.name
  }

  get km(): number {
    return this.#first().km
  }

  get coords(): LonLat[] {
    return legArc(this.#first())
  }
}

function flowsUpTo(tracks: MigrationTracks, year: number | null, maximum: number): RouteFlows {
  const index = flowIndex(tracks)
  const { shown, persons, flowCount, legs } = flowsAt(index, year, maximum)
  let last = lastFlows.get(index)
  // Filled up front: a list given far apart indexes one by one becomes a slow dictionary.
  if (!last) lastFlows.set(index, (last = new Array<RouteFlow | undefined>(index.flowCount).fill(undefined)))
  // By index: Array.from with a callback takes a typed list through its iterator, several
  // times the cost of the loop itself over a thousand flows a step.
  const flows = new Array<RouteFlow>(shown.length)
  for (let i = 0; i < shown.length; i++) {
    const flow = shown[i]
    const known = last[flow]
    flows[i] = known?.persons === persons[i] ? known : (last[flow] = new IndexedFlow(index, flow, persons[i], index.firstYears[flow]))
  }
  return { kind: 'flows', flowCount, legs, flows }
}

function flowFeature(flow: RouteFlow): RouteFeatures['lines']['features'][number] {
  let feature = flowFeatures.get(flow)
  if (!feature) {
    feature = {
      type: 'Feature',
      geometry: { type: 'LineString', coordinates: flow.coords },
      properties: { personId: '', c: -1, w: flow.persons, from: flow.from, to: flow.to, fromYear: flow.firstYear, toYear: flow.firstYear, km: flow.km },
    }
    flowFeatures.set(flow, feature)
  }
  return feature
}

function linesUpTo(tracks: MigrationTracks, year: number | null): RouteLines {
  const lines: RouteLine[] = []
  const stops: RouteStop[] = []
  tracks.tracks.forEach((track, index) => {
    for (const stop of track.stops) {
      if (year !== null && stop.year > year) continue
      stops.push({ personId: track.personId, track: index, placeId: stop.placeId, name: stop.name, lat: stop.lat, lon: stop.lon, year: stop.year, category: categoryOf(stop.type) })
    }
    for (const leg of track.legs) {
      const progress = legProgress(leg, year)
      if (progress <= 0) continue
      lines.push({
        personId: track.personId,
        track: index,
        coords: partialLine(legArc(leg), progress),
        from: leg.from.name,
        to: leg.to.name,
        fromYear: leg.from.year,
        toYear: leg.to.year,
        km: leg.km,
      })
    }
  })
  return { kind: 'lines', lines, stops }
}

/** Lines up to the year (null: every year), or flows once the tracks hold more legs than the maximum. */
export function routeLinesOrFlows(tracks: MigrationTracks, year: number | null, maximum = maxRouteLines): RouteLines | RouteFlows {
  return tracks.legCount > maximum ? flowsUpTo(tracks, year, maximum) : linesUpTo(tracks, year)
}

export interface RouteLineProps {
  personId: string
  /** The track index; negative for a flow. */
  c: number
  w: number
  from: string
  to: string
  fromYear: number
  toYear: number
  km: number
}

export interface RouteStopProps {
  personId: string
  placeId: string
  c: number
  category: MapCategory
  name: string
  year: number
}

export interface Feature<G, P> {
  type: 'Feature'
  geometry: G
  properties: P
}

export interface FeatureCollection<G, P> {
  type: 'FeatureCollection'
  features: Feature<G, P>[]
}

export interface RouteFeatures {
  lines: FeatureCollection<{ type: 'LineString'; coordinates: LonLat[] }, RouteLineProps>
  stops: FeatureCollection<{ type: 'Point'; coordinates: LonLat }, RouteStopProps>
}

const collection = <G, P>(features: Feature<G, P>[]): FeatureCollection<G, P> => ({ type: 'FeatureCollection', features })

/** The route features; with `maximum`, only the first lines, as a map that draws no more needs. */
export function routesToGeoJson(routes: RouteLines | RouteFlows | null, maximum = Infinity): RouteFeatures {
  if (!routes) return { lines: collection([]), stops: collection([]) }
  if (routes.kind === 'flows') return { lines: collection(routes.flows.slice(0, maximum).map(flowFeature)), stops: collection([]) }
  const lines = routes.lines.slice(0, maximum).map((line) => ({
    type: 'Feature' as const,
    geometry: { type: 'LineString' as const, coordinates: line.coords },
    properties: { personId: line.personId, c: line.track, w: 1, from: line.from, to: line.to, fromYear: line.fromYear, toYear: line.toYear, km: line.km },
  }))
  const stops = routes.stops.map((stop) => ({
    type: 'Feature' as const,
    geometry: { type: 'Point' as const, coordinates: [stop.lon, stop.lat] as LonLat },
    properties: { personId: stop.personId, placeId: stop.placeId, c: stop.track, category: stop.category, name: stop.name, year: stop.year },
  }))
  return { lines: collection(lines), stops: collection(stops) }
}
