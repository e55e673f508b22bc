// The merge of moves into flows, prepared once per set of tracks so that moving the time
// slider only counts: each person enters a flow once, in the year of their first arrival
// along it, and a flow at a year holds the persons who entered it by then.
import { greatCircleKm } from '../data/geometry'
import type { MigrationLeg, MigrationStop, MigrationTracks } from './tracks'

/** A place at one end of a flow. */
export type FlowPlace = Pick<MigrationStop, 'placeId' | 'name' | 'lat' | 'lon'>

/** A flow's places and distance, those of its first leg: the leg itself, or the same read from the places. */
export interface FlowEnds {
  from: FlowPlace
  to: FlowPlace
  km: number
}

export interface FlowIndex {
  flowCount: number
  /** The places and distance of the flow's first leg in track order, the same object each time. */
  ends(flow: number): FlowEnds
  /** Each flow's earliest arrival year. */
  firstYears: Float64Array
  /** Flow numbers in the order of start place, then end place, by code point. */
  byName: Int32Array
  /** The flow of each entry, one per person and flow, in no set order: enough to count every year. */
  entriesOfEveryYear: Int32Array
  /** The entries by the year of entry, put in that order when first read: a map of every year reads none. */
  readonly entryFlows: Int32Array
  readonly entryYears: Float64Array
  legCount: number
  /** Arrival years of all legs, ascending, put in order when first read. */
  readonly arrivals: Float64Array
}

const codePoints = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0)

const indexes = new WeakMap<MigrationTracks, FlowIndex>()

/** Every stop as numbers, in track order: its place (with the places' names by number) and year, and where each track's stops start. */
export interface StopLayout {
  stopPlaces: ArrayLike<number>
  stopYears: ArrayLike<number>
  /** One more than there are tracks: the last is the number of stops. */
  trackStarts: ArrayLike<number>
  placeNames: readonly string[]
  /** A place by number, where the loader has the places: a flow's ends are then read without its leg. */
  placeOf?: (place: number) => FlowPlace
}

const knownLayouts = new WeakMap<MigrationTracks, StopLayout>()

/** Keeps the stops as numbers where a loader has them, so that the merge need not read the stops again. */
export function rememberStopLayout(tracks: MigrationTracks, layout: StopLayout): void {
  knownLayouts.set(tracks, layout)
}

// Places by number, so that a flow is found by one number and its name order is a pair of ranks.
function stopLayout(tracks: MigrationTracks): StopLayout {
  const placeNumbers = new Map<string, number>()
  const placeNames: string[] = []
  const stopPlaces: number[] = []
  const stopYears: number[] = []
  const trackStarts = [0]
  for (const track of tracks.tracks) {
    for (const stop of track.stops) {
      let number = placeNumbers.get(stop.placeId)
      if (number === undefined) {
        number = placeNames.length
        placeNumbers.set(stop.placeId, number)
        placeNames.push(stop.name)
      }
      stopPlaces.push(number)
      stopYears.push(stop.year)
    }
    trackStarts.push(stopPlaces.length)
  }
  return { stopPlaces, stopYears, trackStarts, placeNames }
}

function identity(count: number): Int32Array {
  const numbers = new Int32Array(count)
  for (let i = 0; i < count; i++) numbers[i] = i
  return numbers
}

// The lists here are walked by index: these passes run once per set of tracks, mostly
// before the engine has optimised them, and a typed list's iterator then costs several
// times the loop's own work.

/** The items of `order` sorted by their key, an integer below `range`; equal keys keep their order. */
function stableByKey(order: Int32Array, keys: Int32Array, range: number): Int32Array {
  const starts = new Int32Array(range + 1)
  for (let i = 0; i < order.length; i++) starts[keys[order[i]] + 1]++
  for (let key = 0; key < range; key++) starts[key + 1] += starts[key]
  const sorted = new Int32Array(order.length)
  for (let i = 0; i < order.length; i++) sorted[starts[keys[order[i]]]++] = order[i]
  return sorted
}

/**
 * The first and how many years there are from the first to the last, when the years can
 * be counted into place: whole numbers over a few centuries, as years are. Null for others,
 * which are compared.
 */
function countableYears(years: Float64Array): { first: number; span: number } | null {
  let first = Infinity
  let last = -Infinity
  for (let i = 0; i < years.length; i++) {
    const year = years[i]
    if (!Number.isInteger(year)) return null
    if (year < first) first = year
    if (year > last) last = year
  }
  return years.length === 0 || last - first > 4 * years.length + 1024 ? null : { first, span: last - first + 1 }
}

/** The entries in year order, equal years in entry order. */
function entriesByYear(years: Float64Array): Int32Array {
  const order = identity(years.length)
  const counted = countableYears(years)
  if (!counted) return order.sort((a, b) => years[a] - years[b] || a - b)
  const keys = new Int32Array(years.length)
  for (let i = 0; i < years.length; i++) keys[i] = years[i] - counted.first
  return stableByKey(order, keys, counted.span)
}

/** The years sorted ascending in place. */
function ascendingYears(years: Float64Array): Float64Array {
  const counted = countableYears(years)
  if (!counted) return years.sort()
  const counts = new Int32Array(counted.span)
  for (let i = 0; i < years.length; i++) counts[years[i] - counted.first]++
  let at = 0
  for (let i = 0; i < counted.span; i++) {
    years.fill(counted.first + i, at, at + counts[i])
    at += counts[i]
  }
  return years
}

/**
 * Flows by their two places, in an open-addressed table of flow numbers: a leg looks its
 * flow up by two numbers, with no key object or boxed number made per leg.
 */
class FlowTable {
  /** Flow number + 1 per slot; 0 is empty. */
  readonly flows: Int32Array
  readonly #mask: number

  constructor(most: number) {
    let size = 16
    while (size < 2 * most) size *= 2
    this.flows = new Int32Array(size)
    this.#mask = size - 1
  }

  /** The slot of the flow from `from` to `to`, or the empty slot where it goes. */
  slot(from: number, to: number, places: Int32Array): number {
    let hash = Math.imul(from, 0x9e3779b1) ^ to
    hash = Math.imul(hash ^ (hash >>> 16), 0x85ebca6b)
    let slot = (hash ^ (hash >>> 13)) & this.#mask
    for (;;) {
      const held = this.flows[slot] - 1
      if (held < 0 || (places[2 * held] === from && places[2 * held + 1] === to)) return slot
      slot = (slot + 1) & this.#mask
    }
  }
}

export function flowIndex(tracks: MigrationTracks): FlowIndex {
  const known = indexes.get(tracks)
  if (known) return known
  const { stopPlaces, stopYears, trackStarts, placeNames, placeOf } = knownLayouts.get(tracks) ?? stopLayout(tracks)
  const placeCount = placeNames.length
  // Every list below has at most one entry per leg.
  const size = tracks.legCount
  const flowOf = new FlowTable(size)
  const flowPlaces = new Int32Array(2 * size)
  const flowTracks = new Int32Array(size)
  const flowLegs = new Int32Array(size)
  const firstYears = new Float64Array(size)
  const lastTrack = new Int32Array(size)
  const lastEntry = new Int32Array(size)
  const entryFlows = new Int32Array(size)
  const entryYears = new Float64Array(size)
  const arrivals = new Float64Array(size)
  let flowCount = 0
  let entries = 0
  let legNumber = 0
  const trackCount = trackStarts.length - 1
  for (let track = 0; track < trackCount; track++) {
    // The legs of a track join its stops in order.
    const first = trackStarts[track]
    const end = trackStarts[track + 1]
    for (let stop = first; stop + 1 < end; stop++) {
      const year = stopYears[stop + 1]
      arrivals[legNumber++] = year
      const from = stopPlaces[stop]
      const to = stopPlaces[stop + 1]
      const slot = flowOf.slot(from, to, flowPlaces)
      let flow = flowOf.flows[slot] - 1
      if (flow < 0) {
        flow = flowCount++
        flowOf.flows[slot] = flow + 1
        flowPlaces[2 * flow] = from
        flowPlaces[2 * flow + 1] = to
        flowTracks[flow] = track
        flowLegs[flow] = stop - first
        firstYears[flow] = year
        lastTrack[flow] = -1
      }
      firstYears[flow] = Math.min(firstYears[flow], year)
      // A person has one track and its legs come together, so a person enters a flow once, at the earliest of those legs.
      if (lastTrack[flow] === track) {
        entryYears[lastEntry[flow]] = Math.min(entryYears[lastEntry[flow]], year)
        continue
      }
      lastTrack[flow] = track
      lastEntry[flow] = entries
      entryFlows[entries] = flow
      entryYears[entries++] = year
    }
  }
  // Places with the same name share a rank, so flows between them keep their first-seen order.
  const nameOrder = placeNames.map((_, i) => i).sort((a, b) => codePoints(placeNames[a], placeNames[b]))
  const rank = new Int32Array(placeNames.length)
  nameOrder.forEach((place, i) => (rank[place] = i > 0 && placeNames[place] === placeNames[nameOrder[i - 1]] ? rank[nameOrder[i - 1]] : i))
  const fromRanks = new Int32Array(flowCount)
  const toRanks = new Int32Array(flowCount)
  for (let flow = 0; flow < flowCount; flow++) {
    fromRanks[flow] = rank[flowPlaces[2 * flow]]
    toRanks[flow] = rank[flowPlaces[2 * flow + 1]]
  }
  // By end place, then by start place: the second pass keeps the first's order among equals.
  const byName = stableByKey(stableByKey(identity(flowCount), toRanks, placeCount), fromRanks, placeCount)
  let byYear: { flows: Int32Array; years: Float64Array } | null = null
  const entriesInYearOrder = () => {
    if (byYear) return byYear
    const order = entriesByYear(entryYears.subarray(0, entries))
    const flows = new Int32Array(entries)
    const years = new Float64Array(entries)
    for (let i = 0; i < entries; i++) {
      flows[i] = entryFlows[order[i]]
      years[i] = entryYears[order[i]]
    }
    return (byYear = { flows, years })
  }
  let sortedArrivals: Float64Array | null = null
  // A leg of the loader's tracks makes its track's stops and legs when first read, which a
  // flow needs none of: its places are numbers into the places already.
  const endsOf: FlowEnds[] = []
  const ends = (flow: number): FlowEnds => {
    if (!placeOf) return tracks.tracks[flowTracks[flow]].legs[flowLegs[flow]]
    let known = endsOf[flow]
    if (!known) {
      const from = placeOf(flowPlaces[2 * flow])
      const to = placeOf(flowPlaces[2 * flow + 1])
      endsOf[flow] = known = { from, to, km: greatCircleKm(from, to) }
    }
    return known
  }
  const index: FlowIndex = {
    flowCount,
    ends,
    firstYears: firstYears.slice(0, flowCount),
    byName,
    entriesOfEveryYear: entryFlows.subarray(0, entries),
    get entryFlows() {
      return entriesInYearOrder().flows
    },
    get entryYears() {
      return entriesInYearOrder().years
    },
    legCount: legNumber,
    get arrivals() {
      return (sortedArrivals ??= ascendingYears(arrivals))
    },
  }
  indexes.set(tracks, index)
  return index
}

/** How many values of the ascending list are at most `limit`. */
export function countUpTo(sorted: Float64Array, limit: number): number {
  let low = 0
  let high = sorted.length
  while (low < high) {
    const middle = (low + high) >>> 1
    if (sorted[middle] <= limit) low = middle + 1
    else high = middle
  }
  return low
}
