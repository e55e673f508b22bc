import { queryPacked } from '@/tree/packedRows'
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

type PlaceTuple = [
  id: string,
  name: string,
  parentId: string | null,
  type: string | null,
  sortAs: string | null,
  latitude: number | null,
  longitude: number | null,
  geoSource: string | null,
  geoPrecision: string | null,
  factCount: number,
  rank: number,
]

const numberOrNull = (value: unknown) => (typeof value === 'number' ? value : null)

/** Every place, by name, with its path and the number of facts there; one read, no read per place. */
export async function listPlaces(db: Pick<TreeDb, 'query'>): Promise<PlaceView[]> {
  const rows = await queryPacked<PlaceTuple>(
    db,
    'id, name, parent_id, type, sort_as, latitude, longitude, geo_source, geo_precision, fact_count, rank',
    'FROM (SELECT places.*, COALESCE(uses.n, 0) AS fact_count, row_number() OVER (ORDER BY name COLLATE NOCASE, id) AS rank FROM places ' +
      'LEFT JOIN (SELECT place_id, COUNT(*) AS n FROM facts WHERE place_id IS NOT NULL GROUP BY place_id) AS uses ON uses.place_id = places.id)',
  )
  // A packed answer keeps no order of its own; the rank carries the database's.
  rows.sort((a, b) => a[10] - b[10])
  // The paths come from the rows already read: every ancestor of a place is among them.
  const paths = pathsFromLinks(new Map<string, PlaceLink>(rows.map(([id, name, parentId]) => [id, { name, parentId }])))
  return rows.map(([id, name, parentId, type, sortAs, latitude, longitude, geoSource, geoPrecision, factCount]) => ({
    id,
    name,
    parentId,
    type,
    sortAs,
    path: paths.get(id) ?? name,
    factCount,
    latitude: numberOrNull(latitude),
    longitude: numberOrNull(longitude),
    geoSource,
    geoPrecision,
  }))
}
