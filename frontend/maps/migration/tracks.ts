// Where each person of the scope lived and moved: one track per person through the places
// of the dated life events, in the order of their dates.
import { invokeBytes } from '@/shell/platform/channel'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { readUuid, readUuids, UUID_BYTES } from '@/tree/uuidBytes'
import type { MapFilter, MapQueryOptions } from '../data/mapFilter'
import type { MissingPlace } from '../data/mapPlaces'
import { greatCircleKm } from '../data/geometry'
import { personLabels } from '../data/personLabels'
import { mapPersonSets } from '../data/scopeQuery'
import { type FlowPlace, rememberStopLayout } from './flowIndex'

export const migrationFactTypes = ['BIRT', 'BAPM', 'CHR', 'RESI', 'MARR', 'EMIG', 'IMMI', 'DEAT', 'BURI', 'CREM'] as const

const namedTracks = 50
const keptUndated = 200

export interface MigrationStop {
  factId: string
  type: string
  placeId: string
  name: string
  lat: number
  lon: number
  year: number
}

export interface MigrationLeg {
  personId: string
  track: number
  from: MigrationStop
  to: MigrationStop
  km: number
}

export interface MigrationTrack {
  personId: string
  name: string
  stops: MigrationStop[]
  legs: MigrationLeg[]
  /** How many legs there are, known without the legs themselves. */
  moves: number
  shielded?: true
}

export interface UndatedFact {
  factId: string
  type: string
  personId: string
  placeName: string
  personName?: string
  shielded?: true
}

export interface MigrationTracks {
  tracks: MigrationTrack[]
  legCount: number
  undated: UndatedFact[]
  missing: MissingPlace[]
  firstYear: number | null
  lastYear: number | null
}

export interface TrackRow extends Record<string, SqlValue> {
  fid: string
  type: string
  pid: string
  year: number | null
  sort_date: number | null
  sort_order: number | null
  place_id: string
  place_name: string
  latitude: SqlValue
  longitude: SqlValue
}

/** The day number of a bare year, on the scale of a fact's `sort_date`. */
export function approxDayNumber(year: number): number {
  return Math.floor(365.2425 * (year + 4712)) + 1
}

/** Orders facts of one day: birth first, baptism next, death and burial last. */
export function sameDayRank(type: string): number {
  if (type === 'BIRT') return 0
  if (type === 'BAPM' || type === 'CHR') return 1
  if (type === 'DEAT') return 8
  if (type === 'BURI' || type === 'CREM') return 9
  return 5
}

const collator = new Intl.Collator()
const codePoints = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0)

// Ids of digits, lower-case letters and hyphens, as the program makes them, sort the same
// by code point as by English or Dutch collation, at a fraction of the cost; other
// languages join letters ("aa" in Danish, "ch" in Czech), so they keep the collator.
const plainId = /^[0-9a-z-]*$/
const plainIdsCollate = ['en', 'nl'].includes(new Intl.Locale(collator.resolvedOptions().locale).language)

/**
 * Locale order of the person ids, by code point where that is the same. A caller that has
 * the ids joined in one text gives it too: one test of it costs less than one of each id.
 */
export function personIdOrder(ids: readonly string[], plainCollation = plainIdsCollate, joined?: string): (a: string, b: string) => number {
  const plain = joined === undefined ? ids.every((id) => plainId.test(id)) : plainId.test(joined)
  return plainCollation && plain ? codePoints : collator.compare
}
const isCoordinate = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value)

/** Sorts `order[from..to)` by key, same-day rank and order; a person has few facts, and the sort keeps equal ones in row order. */
function sortFacts(order: Int32Array, from: number, to: number, key: Float64Array, rank: Int8Array, position: Float64Array): void {
  for (let i = from + 1; i < to; i++) {
    const fact = order[i]
    let j = i
    while (j > from) {
      const before = order[j - 1]
      const ahead = key[before] - key[fact] || rank[before] - rank[fact] || position[before] - position[fact]
      if (ahead <= 0) break
      order[j] = before
      j--
    }
    order[j] = fact
  }
}

/** A track row as read: fact id, type, person id, year, sort date, sort order; its place comes apart. */
export type PackedTrackRow = readonly [fid: string, type: string, pid: string, year: number | null, sortDate: number | null, sortOrder: number | null, ...rest: SqlValue[]]
/** A place of track rows: id, name, latitude, longitude. */
export type TrackPlace = readonly [id: string, name: string, latitude: SqlValue, longitude: SqlValue]

export function buildMigrationTracks(rows: readonly TrackRow[]): MigrationTracks {
  return buildPackedTracks(
    rows.map((row) => [row.fid, row.type, row.pid, row.year, row.sort_date, row.sort_order]),
    rows.map((row) => [row.place_id, row.place_name, row.latitude, row.longitude]),
  )
}

/** The tracks of packed rows, `places[i]` being the place of row i: a large read makes no object per row. */
export function buildPackedTracks(rows: readonly PackedTrackRow[], places: readonly TrackPlace[]): MigrationTracks {
  const missing = new Map<string, MissingPlace>()
  const undated: UndatedFact[] = []
  // The dated rows with coordinates, by row number, with their person numbered in order of first appearance.
  const personNumbers = new Map<string, number>()
  const personIds: string[] = []
  const dated: number[] = []
  const datedPerson: number[] = []
  const key = new Float64Array(rows.length)
  const rank = new Int8Array(rows.length)
  const position = new Float64Array(rows.length)
  rows.forEach(([fid, type, pid, year, sortDate, sortOrder], i) => {
    const [placeId, placeName, latitude, longitude] = places[i]
    if (!isCoordinate(latitude) || !isCoordinate(longitude)) {
      const place = missing.get(placeId) ?? { id: placeId, name: placeName, total: 0 }
      place.total++
      missing.set(placeId, place)
      return
    }
    if (year === null) {
      undated.push({ factId: fid, type, personId: pid, placeName })
      return
    }
    let person = personNumbers.get(pid)
    if (person === undefined) {
      person = personIds.length
      personNumbers.set(pid, person)
      personIds.push(pid)
    }
    dated.push(i)
    datedPerson.push(person)
    key[i] = sortDate ?? approxDayNumber(year)
    rank[i] = sameDayRank(type)
    position[i] = sortOrder ?? 0
  })

  // The dated rows grouped by person in one counting pass, each person's in row order.
  const starts = new Int32Array(personIds.length + 1)
  for (const person of datedPerson) starts[person + 1]++
  for (let person = 0; person < personIds.length; person++) starts[person + 1] += starts[person]
  const next = starts.slice(0, personIds.length)
  const order = new Int32Array(dated.length)
  dated.forEach((row, k) => (order[next[datedPerson[k]]++] = row))

  const tracks: MigrationTrack[] = []
  personIds.forEach((personId, person) => {
    sortFacts(order, starts[person], starts[person + 1], key, rank, position)
    const stops: MigrationStop[] = []
    let lastPlace: string | null = null
    for (let k = starts[person]; k < starts[person + 1]; k++) {
      const [fid, type, , year] = rows[order[k]]
      const [placeId, name, lat, lon] = places[order[k]]
      if (placeId === lastPlace) continue
      lastPlace = placeId
      stops.push({ factId: fid, type, placeId, name, lat: lat as number, lon: lon as number, year: year as number })
    }
    tracks.push({ personId, name: '', stops, legs: [], moves: Math.max(0, stops.length - 1) })
  })
  const byId = personIdOrder(personIds)
  tracks.sort((a, b) => a.stops[0].year - b.stops[0].year || byId(a.personId, b.personId))
  return finishTracks(tracks, [...missing.values()], undated)
}

/** The legs that join the stops of a track in their order. */
function legsOf(personId: string, track: number, stops: readonly MigrationStop[]): MigrationLeg[] {
  const legs: MigrationLeg[] = []
  for (let i = 1; i < stops.length; i++) legs.push({ personId, track, from: stops[i - 1], to: stops[i], km: greatCircleKm(stops[i - 1], stops[i]) })
  return legs
}

const sortedMissing = (missing: MissingPlace[]) => missing.sort((a, b) => b.total - a.total || collator.compare(a.name, b.name))

/** Joins the stops of the tracks, in their final order, by legs; orders the missing places by their count. */
function finishTracks(tracks: MigrationTrack[], missing: MissingPlace[], undated: UndatedFact[]): MigrationTracks {
  let legCount = 0
  let firstYear: number | null = null
  let lastYear: number | null = null
  tracks.forEach((track, index) => {
    for (const stop of track.stops) {
      if (firstYear === null || stop.year < firstYear) firstYear = stop.year
      if (lastYear === null || stop.year > lastYear) lastYear = stop.year
    }
    track.legs = legsOf(track.personId, index, track.stops)
    legCount += track.legs.length
  })
  return { tracks, legCount, undated, missing: sortedMissing(missing), firstYear, lastYear }
}

/** The JSON head of the back end's answer: what is not numbers, and how long the lists after it are. */
interface TracksHead {
  types: string[]
  undated: [factId: string, type: string, personId: string, placeName: string][]
  missing: [id: string, name: string, total: number][]
  tracks: number
  stops: number
  places: number
  personBytes: number
  factIdBytes: number
  placeIdBytes: number
  placeNameBytes: number
  /** Each stop's place number is 2 bytes, or 4 where there are more places than 2 bytes count. */
  placeBytes: 2 | 4
  /** Every fact id is a UUID, sent as its 16 bytes without ends. */
  uuidFactIds: boolean
  /** Every person id is a UUID, sent as its 16 bytes without ends. */
  uuidPersonIds: boolean
  /** Every place id is a UUID, sent as its 16 bytes without ends. */
  uuidPlaceIds: boolean
}

/**
 * The back end's tracks: the persons, how many stops each has, and each stop's type
 * number, place number and year, the places once each. They come grouped, sorted and cut
 * into stops, by first year and then id.
 */
interface TracksAnswer extends Pick<TracksHead, 'types' | 'undated' | 'missing'> {
  places: AnswerPlaces
  persons: PersonIds
  stopCounts: Int32Array
  stopTypes: Uint8Array
  stopPlaces: Uint16Array | Uint32Array
  stopYears: Uint16Array
  factIds: IdTexts
}

const decoder = new TextDecoder()

/** The texts of one block of UTF-8, each ending where `ends` says, and the whole block as one text. */
function textsOf(bytes: Uint8Array, ends: Int32Array): { texts: string[]; whole: string } {
  const texts = new Array<string>(ends.length)
  const whole = decoder.decode(bytes)
  // Only ASCII decodes to as many characters as it has bytes; then each text is a slice of the whole.
  const ascii = whole.length === bytes.length
  let start = 0
  for (let i = 0; i < ends.length; i++) {
    texts[i] = ascii ? whole.slice(start, ends[i]) : decoder.decode(bytes.subarray(start, ends[i]))
    start = ends[i]
  }
  return { texts, whole }
}

/** The tracks' person ids by number, and the page's order of them. */
interface PersonIds {
  count: number
  at(person: number): string
  order(a: number, b: number): number
}

function textPersonIds(bytes: Uint8Array, ends: Int32Array): PersonIds {
  const { texts, whole } = textsOf(bytes, ends)
  const byId = personIdOrder(texts, undefined, whole)
  return { count: texts.length, at: (person) => texts[person], order: (a, b) => byId(texts[a], texts[b]) }
}

/**
 * Person ids that are all UUIDs, 16 bytes each. Where the page orders them by code point,
 * the order of their bytes is that of their texts, and a text is made only when read.
 */
function uuidPersonIds(bytes: Uint8Array, count: number): PersonIds {
  if (!plainIdsCollate) {
    const texts = readUuids(bytes, count)
    return { count, at: (person) => texts[person], order: (a, b) => collator.compare(texts[a], texts[b]) }
  }
  return {
    count,
    at: (person) => readUuid(bytes, UUID_BYTES * person),
    order(a, b) {
      for (let at = UUID_BYTES * a, other = UUID_BYTES * b, end = at + UUID_BYTES; at < end; at++, other++) if (bytes[at] !== bytes[other]) return bytes[at] - bytes[other]
      return 0
    },
  }
}

/**
 * Ids each cut from their text when it is asked for: a map of flows reads no fact id and
 * the place ids of the flows it draws only. Without ends, each id is a UUID of 16 bytes.
 */
class IdTexts {
  readonly #bytes: Uint8Array
  readonly #ends: Int32Array | null

  constructor(bytes: Uint8Array, ends: Int32Array | null) {
    this.#bytes = bytes
    this.#ends = ends
  }

  at(number: number): string {
    if (!this.#ends) return readUuid(this.#bytes, UUID_BYTES * number)
    return decoder.decode(this.#bytes.subarray(number === 0 ? 0 : this.#ends[number - 1], this.#ends[number]))
  }
}

/** The places of the stops by number: their names, and their ids and coordinates read when asked for. */
class AnswerPlaces {
  readonly names: string[]
  readonly #ids: IdTexts
  /** Latitude and longitude of each place in turn. */
  readonly #coordinates: Float64Array

  constructor(names: string[], ids: IdTexts, coordinates: Float64Array) {
    this.names = names
    this.#ids = ids
    this.#coordinates = coordinates
  }

  place(number: number): FlowPlace {
    return { placeId: this.#ids.at(number), name: this.names[number], lat: this.#coordinates[2 * number], lon: this.#coordinates[2 * number + 1] }
  }
}

/**
 * The answer's bytes: the length of the JSON head, the head, padding to eight bytes, each
 * place's latitude and longitude (64-bit reals), the 32-bit lists (stops per track, where
 * each person id, fact id, place id and place name ends, the ids' left out when they are
 * UUIDs), each stop's place (16 or 32 bits), year (16 bits) and type (8 bits), each of
 * those lists padded to four bytes, then the texts of the person ids, the fact ids and the
 * place ids (16 bytes each when they are UUIDs) and the place names.
 */
function readTracksAnswer(bytes: Uint8Array): TracksAnswer {
  // Typed lists need an offset that is a multiple of their size, which a copy has.
  const buffer = bytes.byteOffset % 8 === 0 ? bytes.buffer : bytes.slice().buffer
  const base = bytes.byteOffset % 8 === 0 ? bytes.byteOffset : 0
  const headSize = new Uint32Array(buffer, base, 1)[0]
  const head = JSON.parse(decoder.decode(new Uint8Array(buffer, base + 4, headSize))) as TracksHead
  const { tracks, stops, places, placeBytes } = head
  const padded = (size: number) => Math.ceil(size / 4) * 4
  let at = base + Math.ceil((4 + headSize) / 8) * 8
  const list = <T>(List: { new (buffer: ArrayBufferLike, at: number, count: number): T; BYTES_PER_ELEMENT: number }, count: number): T => {
    const made = new List(buffer, at, count)
    at += padded(List.BYTES_PER_ELEMENT * count)
    return made
  }
  const coordinates = list(Float64Array, 2 * places)
  const stopCounts = list(Int32Array, tracks)
  const personEnds = head.uuidPersonIds ? null : list(Int32Array, tracks)
  const factIdEnds = head.uuidFactIds ? null : list(Int32Array, stops)
  const placeIdEnds = head.uuidPlaceIds ? null : list(Int32Array, places)
  const placeNameEnds = list(Int32Array, places)
  const stopPlaces = placeBytes === 4 ? list(Uint32Array, stops) : list(Uint16Array, stops)
  const stopYears = list(Uint16Array, stops)
  const stopTypes = list(Uint8Array, stops)
  const text = (size: number) => {
    const made = new Uint8Array(buffer, at, size)
    at += size
    return made
  }
  const personText = text(head.personBytes)
  const factIdText = text(head.factIdBytes)
  const placeIdText = text(head.placeIdBytes)
  const placeNames = textsOf(text(head.placeNameBytes), placeNameEnds).texts
  const persons = personEnds ? textPersonIds(personText, personEnds) : uuidPersonIds(personText, tracks)
  return {
    types: head.types,
    undated: head.undated,
    missing: head.missing,
    places: new AnswerPlaces(placeNames, new IdTexts(placeIdText, placeIdEnds), coordinates),
    persons,
    stopCounts,
    stopTypes,
    stopPlaces,
    stopYears,
    factIds: new IdTexts(factIdText, factIdEnds),
  }
}

function answerStop(answer: TracksAnswer, stop: number): MigrationStop {
  const { placeId, name, lat, lon } = answer.places.place(answer.stopPlaces[stop])
  const made = { type: answer.types[answer.stopTypes[stop]], placeId, name, lat, lon, year: answer.stopYears[stop] } as MigrationStop
  return Object.defineProperty(made, 'factId', { get: () => answer.factIds.at(stop), enumerable: true })
}

/**
 * A track of the back end's answer that makes its stops and legs when they are first read:
 * a map of flows reads the numbers of every stop but the objects of a few tracks only.
 */
class AnswerTrack implements MigrationTrack {
  declare shielded?: true
  name = ''
  readonly moves: number
  readonly #answer: TracksAnswer
  readonly #person: number
  #personId: string | null = null
  readonly #index: number
  readonly #first: number
  readonly #count: number
  #stops: MigrationStop[] | null = null
  #legs: MigrationLeg[] | null = null

  constructor(answer: TracksAnswer, person: number, first: number, index: number) {
    this.#person = person
    this.#count = answer.stopCounts[person]
    this.moves = this.#count - 1
    this.#answer = answer
    this.#first = first
    this.#index = index
  }

  get personId(): string {
    return (this.#personId ??= this.#answer.persons.at(this.#person))
  }

  get stops(): MigrationStop[] {
    if (this.#stops) return this.#stops
    const stops: MigrationStop[] = []
    for (let k = 0; k < this.#count; k++) stops.push(answerStop(this.#answer, this.#first + k))
    return (this.#stops = stops)
  }

  get legs(): MigrationLeg[] {
    return (this.#legs ??= legsOf(this.personId, this.#index, this.stops))
  }
}

/** The numbers 0 to n - 1 in the order of `compare`, found in one pass where they are in order already. */
function orderOf(count: number, compare: (a: number, b: number) => number): Int32Array {
  const order = new Int32Array(count)
  let sorted = true
  for (let i = 0; i < count; i++) {
    order[i] = i
    if (i > 0 && sorted && compare(i - 1, i) > 0) sorted = false
  }
  return sorted ? order : order.sort(compare)
}

/** The answer with where each person's stops start and the persons in the page's order of tracks. */
interface OrderedAnswer {
  answer: TracksAnswer
  answerStarts: Int32Array
  order: Int32Array
}

function orderedAnswer(answer: TracksAnswer): OrderedAnswer {
  const { persons, stopCounts, stopYears } = answer
  const answerStarts = new Int32Array(persons.count + 1)
  for (let i = 0; i < persons.count; i++) answerStarts[i + 1] = answerStarts[i] + stopCounts[i]
  // The back end's order by id is by bytes; the page's may differ, so the tracks of one year are put in its order.
  const order = orderOf(persons.count, (a, b) => stopYears[answerStarts[a]] - stopYears[answerStarts[b]] || persons.order(a, b))
  return { answer, answerStarts, order }
}

function tracksOfAnswer({ answer, answerStarts, order }: OrderedAnswer): MigrationTracks {
  const { places, persons, stopPlaces: answerPlaces, stopYears: answerYears } = answer
  // The numbers of the stops in the order the tracks end in.
  const stopCount = answerStarts[persons.count]
  const trackStarts = new Int32Array(persons.count + 1)
  const stopPlaces = new Int32Array(stopCount)
  const stopYears = new Float64Array(stopCount)
  let stop = 0
  let firstYear: number | null = null
  let lastYear: number | null = null
  const tracks = Array.from(order, (person, index): MigrationTrack => {
    for (let k = answerStarts[person]; k < answerStarts[person + 1]; k++) {
      const year = answerYears[k]
      if (firstYear === null || year < firstYear) firstYear = year
      if (lastYear === null || year > lastYear) lastYear = year
      stopPlaces[stop] = answerPlaces[k]
      stopYears[stop++] = year
    }
    trackStarts[index + 1] = stop
    return new AnswerTrack(answer, person, answerStarts[person], index)
  })
  const built: MigrationTracks = {
    tracks,
    // A track of n stops has n - 1 legs.
    legCount: stopCount - persons.count,
    undated: answer.undated.map(([factId, type, personId, placeName]): UndatedFact => ({ factId, type, personId, placeName })),
    missing: sortedMissing(answer.missing.map(([id, name, total]) => ({ id, name, total }))),
    firstYear,
    lastYear,
  }
  rememberStopLayout(built, { stopPlaces, stopYears, trackStarts, placeNames: places.names, placeOf: (place) => places.place(place) })
  return built
}

export type TrackFilter = Pick<MapFilter, 'scope' | 'hideLiving' | 'excludePersons'>

export async function loadMigrationTracks(db: Pick<TreeDb, 'query' | 'treeId'>, filter: TrackFilter = {}, options: MapQueryOptions = {}): Promise<MigrationTracks> {
  const { hidden, scopeIds: persons } = await mapPersonSets(db, filter, options)
  // The back end groups the rows by person and cuts them into stops: a big scope has
  // hundreds of thousands of rows, and its answer only the stops.
  const ordered = orderedAnswer(
    readTracksAnswer(
      await invokeBytes('migration_tracks', {
        tree: db.treeId,
        hidden: [...hidden],
        persons,
        excluded: filter.excludePersons ?? [],
        undatedKept: keptUndated,
      }),
    ),
  )
  // The names are asked for as soon as the order tells whose they are: the back end finds
  // them while the page makes the tracks.
  const namedIds = Array.from(ordered.order.subarray(0, namedTracks), (person) => ordered.answer.persons.at(person))
  const asked = personLabels(db, [...namedIds, ...ordered.answer.undated.map(([, , personId]) => personId)])
  const built = tracksOfAnswer(ordered)
  const { undated } = built
  const named = built.tracks.slice(0, namedTracks)
  const labels = await asked
  for (const track of named) {
    const label = labels.get(track.personId)
    track.name = label?.name ?? ''
    if (label?.shielded) track.shielded = true
  }
  for (const row of undated) {
    const label = labels.get(row.personId)
    row.personName = label?.name ?? ''
    if (label?.shielded) row.shielded = true
  }
  return built
}
