// The reads of the map: the places of a filter with their event counts, the persons with
// events, the events of one place and how many persons the living rule leaves out.
import { displayName } from '@/records/names'
import { protectedPersonIds } from '@/records/privacy'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { dominantCategory, type MapCategory } from './categories'
import type { MapFilter, MapQueryOptions } from './mapFilter'
import { personLabels } from './personLabels'
import { placedPersonsQuery, placeTypeGroupsQueries, type PlaceTypeGroup } from './factReads'
import { inParts, partCondition, placePartBounds } from './readParts'
import { mapScopeQuery } from './scopeQuery'

type Db = Pick<TreeDb, 'query' | 'queryRows'>

export interface MapPlace {
  id: string
  name: string
  lat: number
  lon: number
  placeType: string | null
  category: MapCategory
  total: number
  persons: number
  firstYear: number | null
  lastYear: number | null
  byType: Record<string, number>
}

export interface MissingPlace {
  id: string
  name: string
  total: number
}

export interface MapPersonRow {
  id: string
  name: string
  total: number
  shielded?: true
}

export interface MapPlaceList {
  places: MapPlace[]
  missing: MissingPlace[]
  types: string[]
}

export interface MapPersons {
  persons: MapPersonRow[]
  personCount: number
}

export interface MapPlaces extends MapPlaceList, MapPersons {}

/** The two halves of a read of the map's places, which end apart. */
export interface MapPlacesRead {
  list: Promise<MapPlaceList>
  persons: Promise<MapPersons>
  /**
   * Ends once what the long reads are made from is in, failed or not; for the whole tree
   * they are then asked before the page's thread takes its next task.
   */
  asked: Promise<void>
}

export interface PlaceEvent {
  factId: string
  type: string
  year: number | null
  personId: string
  personName: string
  shielded?: true
}

export const maxMapPersons = 5000

// Two parts of each place grouping, beside the person list and the type list, keep the back end's readers busy.
const placeParts = 2

const collator = new Intl.Collator()
// Ends with the load, failed or not: a failure reaches the caller through the load itself.
const settled = (load: Promise<unknown>) => load.then(() => undefined, () => undefined)
const byTotalThenName = (a: { total: number; name: string }, b: { total: number; name: string }) => b.total - a.total || collator.compare(a.name, b.name)

export async function loadMapPersons(db: Db, filter: MapFilter, options: MapQueryOptions): Promise<MapPersons> {
  // Switched-off persons stay in the list, so that they can be switched on again.
  const placed = await placedPersonsQuery(db, { ...filter, excludePersons: null }, options, 'byPerson')
  // A fact and a person make one row, so counting rows counts facts. Each listed person's
  // first name in primary and then name order, and its shielded mark, come in the same
  // read: asked after it, they were the last read the first paint waited for.
  const rows = await db.queryRows<[pid: string, n: number, count: number, named: number, given: string | null, prefix: string | null, surname: string | null, suffix: string | null, shielded: number]>(
    `${placed.sql}SELECT r.pid, r.n, r.count, nm.id IS NOT NULL, nm.given, nm.prefix, nm.surname, nm.suffix, p.privacy IS 'shielded' FROM (SELECT pid, COUNT(*) AS n, COUNT(*) OVER () AS count FROM placed GROUP BY pid ORDER BY n DESC, pid LIMIT ${maxMapPersons}) r LEFT JOIN names nm ON nm.id = (SELECT id FROM names WHERE person_id = r.pid ORDER BY is_primary DESC, sort_order LIMIT 1) LEFT JOIN persons p ON p.id = r.pid ORDER BY r.n DESC, r.pid`,
    placed.params,
  )
  const persons = rows.map(([id, total, , named, given, prefix, surname, suffix, shielded]): MapPersonRow => {
    const name = named ? displayName({ given, prefix, surname, suffix }) : ''
    return shielded ? { id, name, total, shielded: true } : { id, name, total }
  })
  return { persons, personCount: rows[0]?.[2] ?? 0 }
}

interface PlaceFold {
  total: number
  persons: number
  firstYear: number | null
  lastYear: number | null
  byType: Record<string, number>
}

export async function loadMapPlaces(db: Db, filter: MapFilter = {}, options: MapQueryOptions = {}): Promise<MapPlaces> {
  const read = startMapPlaces(db, filter, options)
  const [list, persons] = await Promise.all([read.list, read.persons])
  return { ...list, ...persons }
}

/**
 * The places of a filter and its person list, asked at once and handed over apart: the
 * person list is the longest of the reads, and the markers need only the places.
 */
export function startMapPlaces(db: Db, filter: MapFilter = {}, options: MapQueryOptions = {}): MapPlacesRead {
  // One protected set for both reads: working it out is the larger part of a big tree's read.
  // Where the parts are cut is asked beside it.
  const sets = Promise.all([
    options.hidden ?? (filter.hideLiving === false ? new Set<string>() : protectedPersonIds(db, { now: options.now })),
    placePartBounds(db, placeParts),
  ])
  // Asked first, so that the person list, the longest read, is the first to get a reader.
  const persons = sets.then(([hidden]) => loadMapPersons(db, filter, { hidden }))
  const list = sets.then(([hidden, bounds]) => loadPlaceList(db, filter, hidden, bounds))
  // A half that nobody takes fails unheard; a taken half fails to its taker.
  persons.catch(() => undefined)
  list.catch(() => undefined)
  return { list, persons, asked: settled(sets) }
}

async function loadPlaceList(db: Db, filter: MapFilter, hidden: ReadonlySet<string>, bounds: readonly string[]): Promise<MapPlaceList> {
  const [placed, typeGroups] = await Promise.all([placedPersonsQuery(db, filter, { hidden }, 'byPlace'), placeTypeGroupsQueries(db, filter, { hidden }, bounds)])
  // Packed rows: a big tree has tens of thousands of place groups. The groups by type and
  // the persons per place are asked apart and in parts by place, so that they run side by
  // side; the persons per place bring the place's own row, so no read waits for the groups.
  const typeRowsLoad = inParts(bounds, (part) => db.queryRows<PlaceTypeGroup>(typeGroups[part].sql, typeGroups[part].params))
  // A place without its row is left out.
  const placeRowsLoad = inParts(bounds, (part) => {
    const range = partCondition('place_id', bounds, part)
    return db.queryRows<[placeId: string, persons: number, name: string, type: string | null, lat: SqlValue, lon: SqlValue]>(
      `${placed.sql}SELECT g.place_id, g.n, p.name, p.type, p.latitude, p.longitude FROM (SELECT place_id, COUNT(DISTINCT pid) AS n FROM placed WHERE ${range.sql} GROUP BY place_id) g JOIN places p ON p.id = g.place_id`,
      [...placed.params, ...range.params],
    )
  })
  // The five long reads fill the back end's readers and the tree's own connection; the short
  // type read asked beside them would make one of them wait there for another, so it waits
  // for the first grouping to end instead. Per type the first placed fact will do: the type
  // index finds it without reading every fact.
  const typesLoad = Promise.race([typeRowsLoad, placeRowsLoad].map(settled)).then(() =>
    db.query<{ type: string }>(
      'WITH t AS (SELECT DISTINCT type FROM facts) SELECT type FROM t WHERE EXISTS (SELECT 1 FROM facts f WHERE f.type = t.type AND f.place_id IS NOT NULL) ORDER BY type',
    ),
  )
  const [typeRows, placeRows] = await Promise.all([typeRowsLoad, placeRowsLoad])
  const folds = new Map<string, PlaceFold>()
  for (const [placeId, type, n, y0, y1] of typeRows) {
    let fold = folds.get(placeId)
    if (!fold) folds.set(placeId, (fold = { total: 0, persons: 0, firstYear: null, lastYear: null, byType: {} }))
    fold.total += n
    fold.byType[type] = n
    if (y0 !== null && (fold.firstYear === null || y0 < fold.firstYear)) fold.firstYear = y0
    if (y1 !== null && (fold.lastYear === null || y1 > fold.lastYear)) fold.lastYear = y1
  }
  const places: MapPlace[] = []
  const missing: MissingPlace[] = []
  for (const [id, persons, name, placeType, lat, lon] of placeRows) {
    const fold = folds.get(id)!
    fold.persons = persons
    if (typeof lat === 'number' && typeof lon === 'number' && Number.isFinite(lat) && Number.isFinite(lon)) {
      places.push({ id, name, lat, lon, placeType: placeType ?? null, category: dominantCategory(fold.byType), ...fold })
    } else {
      missing.push({ id, name, total: fold.total })
    }
  }
  places.sort(byTotalThenName)
  missing.sort(byTotalThenName)
  return { places, missing, types: (await typesLoad).map((row) => row.type) }
}

/** How many persons with a placed event on the map the living rule leaves out. */
export async function countHiddenMapPersons(db: Db, filter: MapFilter = {}, options: MapQueryOptions = {}): Promise<number> {
  const count = async (hideLiving: boolean) => {
    const scope = await mapScopeQuery(db, { ...filter, hideLiving }, options)
    const [row] = await db.query<{ n: number }>(
      `${scope.sql}SELECT COUNT(DISTINCT k.pid) AS n FROM kept k JOIN places p ON p.id = k.place_id WHERE p.latitude IS NOT NULL AND p.longitude IS NOT NULL`,
      scope.params,
    )
    return row?.n ?? 0
  }
  return (await count(false)) - (await count(true))
}

export async function loadPlaceEvents(db: Db, placeId: string, filter: MapFilter = {}, options: MapQueryOptions = {}): Promise<PlaceEvent[]> {
  const scope = await mapScopeQuery(db, filter, options, placeId)
  const rows = await db.query<{ fid: string; type: string; pid: string; year: number | null }>(
    `${scope.sql}SELECT DISTINCT fid, type, pid, year FROM kept ORDER BY year IS NULL, year, type`,
    scope.params,
  )
  const labels = await personLabels(db, rows.map((row) => row.pid))
  return rows.map((row) => {
    const label = labels.get(row.pid)
    return { factId: row.fid, type: row.type, year: row.year, personId: row.pid, personName: label?.name ?? '', ...(label?.shielded ? { shielded: true } : {}) }
  })
}
