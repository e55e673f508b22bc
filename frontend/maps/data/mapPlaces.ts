// The reads of the map: the places of a filter with their event counts, the persons with
// events, the events of one place and how many persons the living rule leaves out.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { dominantCategory, type MapCategory } from './categories'
import type { MapFilter, MapQueryOptions } from './mapFilter'
import { personLabels } from './personLabels'
import { mapScopeQuery } from './scopeQuery'

type Db = Pick<TreeDb, 'query'>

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

export interface MapPlaces {
  places: MapPlace[]
  missing: MissingPlace[]
  types: string[]
  persons: MapPersonRow[]
  personCount: number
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

const collator = new Intl.Collator()
const byTotalThenName = (a: { total: number; name: string }, b: { total: number; name: string }) => b.total - a.total || collator.compare(a.name, b.name)

export async function loadMapPersons(db: Db, filter: MapFilter, options: MapQueryOptions): Promise<{ persons: MapPersonRow[]; personCount: number }> {
  // Switched-off persons stay in the list, so that they can be switched on again.
  const scope = await mapScopeQuery(db, { ...filter, excludePersons: null }, options)
  const rows = await db.query<{ pid: string; n: number; count: number }>(
    `${scope.sql}SELECT pid, COUNT(DISTINCT fid) AS n, COUNT(*) OVER () AS count FROM kept GROUP BY pid ORDER BY n DESC, pid LIMIT ${maxMapPersons}`,
    scope.params,
  )
  const labels = await personLabels(db, rows.map((row) => row.pid))
  const persons = rows.map((row): MapPersonRow => ({ id: row.pid, total: row.n, ...(labels.get(row.pid) ?? { name: '' }) }))
  return { persons, personCount: rows[0]?.count ?? 0 }
}

interface PlaceFold {
  total: number
  persons: number
  firstYear: number | null
  lastYear: number | null
  byType: Record<string, number>
}

export async function loadMapPlaces(db: Db, filter: MapFilter = {}, options: MapQueryOptions = {}): Promise<MapPlaces> {
  const personsLoad = loadMapPersons(db, filter, options)
  const scope = await mapScopeQuery(db, filter, options)
  const rows = await db.query<{ place_id: string; type: string | null; n: number; y0: number | null; y1: number | null }>(
    `${scope.sql}SELECT place_id, type, COUNT(DISTINCT fid) AS n, MIN(year) AS y0, MAX(year) AS y1 FROM kept GROUP BY place_id, type ` +
      'UNION ALL SELECT place_id, NULL, COUNT(DISTINCT pid), NULL, NULL FROM kept GROUP BY place_id',
    scope.params,
  )
  const folds = new Map<string, PlaceFold>()
  for (const row of rows) {
    let fold = folds.get(row.place_id)
    if (!fold) folds.set(row.place_id, (fold = { total: 0, persons: 0, firstYear: null, lastYear: null, byType: {} }))
    if (row.type === null) {
      fold.persons = row.n
      continue
    }
    fold.total += row.n
    fold.byType[row.type] = row.n
    if (row.y0 !== null && (fold.firstYear === null || row.y0 < fold.firstYear)) fold.firstYear = row.y0
    if (row.y1 !== null && (fold.lastYear === null || row.y1 > fold.lastYear)) fold.lastYear = row.y1
  }
  const placeRows = await db.query<{ id: string; name: string; type: string | null; latitude: SqlValue; longitude: SqlValue }>(
    'SELECT id, name, type, latitude, longitude FROM places WHERE id IN (SELECT value FROM json_each(?))',
    [JSON.stringify([...folds.keys()])],
  )
  const places: MapPlace[] = []
  const missing: MissingPlace[] = []
  for (const row of placeRows) {
    const fold = folds.get(row.id)!
    const { latitude: lat, longitude: lon } = row
    if (typeof lat === 'number' && typeof lon === 'number' && Number.isFinite(lat) && Number.isFinite(lon)) {
      places.push({ id: row.id, name: row.name, lat, lon, placeType: row.type ?? null, category: dominantCategory(fold.byType), ...fold })
    } else {
      missing.push({ id: row.id, name: row.name, total: fold.total })
    }
  }
  places.sort(byTotalThenName)
  missing.sort(byTotalThenName)
  const typeRows = await db.query<{ type: string }>('SELECT DISTINCT type FROM facts WHERE place_id IS NOT NULL ORDER BY type')
  return { places, missing, types: typeRows.map((row) => row.type), ...(await personsLoad) }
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
