import type { TreeDb } from '@/tree/TreeDb'
import { pathsFromLinks, type PlaceLink } from '../placeChain'

export interface PlaceView {
  id: string
  name: string
  parentId: string | null
  type: string | null
  sortAs: string | null
  path: string
  factCount: number
  latitude: number | null
  longitude: number | null
  geoSource: string | null
  geoPrecision: string | null
}

interface PlaceRow {
  id: string
  name: string
  parent_id: string | null
  type: string | null
  sort_as: string | null
  latitude: number | null
  longitude: number | null
  geo_source: string | null
  geo_precision: string | null
  fact_count: number
  [column: string]: string | number | null
}

const numberOrNull = (value: unknown) => (typeof value === 'number' ? value : null)

/** Every place, by name, with its path and the number of facts there; two passes over the tree, no read per place. */
export async function listPlaces(db: Pick<TreeDb, 'query'>): Promise<PlaceView[]> {
  const rows = await db.query<PlaceRow>(
    'SELECT places.id, name, parent_id, type, sort_as, latitude, longitude, geo_source, geo_precision, COALESCE(uses.n, 0) AS fact_count ' +
      'FROM places LEFT JOIN (SELECT place_id, COUNT(*) AS n FROM facts WHERE place_id IS NOT NULL GROUP BY place_id) AS uses ON uses.place_id = places.id ' +
      'ORDER BY name COLLATE NOCASE',
  )
  // The paths come from the rows already read: all ancestors of every place are among them.
  const paths = pathsFromLinks(new Map<string, PlaceLink>(rows.map((row) => [row.id, { name: row.name, parentId: row.parent_id }])))
  return rows.map((row) => ({
    id: row.id,
    name: row.name,
    parentId: row.parent_id,
    type: row.type,
    sortAs: row.sort_as,
    path: paths.get(row.id) ?? row.name,
    factCount: row.fact_count,
    latitude: numberOrNull(row.latitude),
    longitude: numberOrNull(row.longitude),
    geoSource: row.geo_source,
    geoPrecision: row.geo_precision,
  }))
}
