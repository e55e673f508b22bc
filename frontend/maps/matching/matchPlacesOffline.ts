// Offline matching of a tree's places against the built-in gazetteer. It writes nothing:
// callers turn the chosen candidates into coordinate commands.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { matchCandidates, type MatchStatus } from './candidates'
import type { GazetteerCandidate, GazetteerClient } from './gazetteerClient'
import { islandCapitals, normalizePlaceName, splitPlaceName } from './placeNames'
import { isRegionAlias } from './regionAliases'

export interface GazetteerMatch {
  placeId: string
  /** The place's name and those of up to 16 ancestors, joined by ", ". */
  path: string
  status: MatchStatus
  candidates: GazetteerCandidate[]
  choice: GazetteerCandidate | null
}

export interface MatchOptions {
  /** These places, in this order, whatever coordinates they hold; otherwise every place that needs some. */
  placeIds?: readonly string[]
}

interface PlaceRow {
  id: string
  name: string
  parent_id: string | null
  type: string | null
  latitude: number | null
  longitude: number | null
  geo_source: string | null
}

const lookupSlice = 500
const maxAncestors = 16
const maxCandidates = 10

function needsCoordinates(place: PlaceRow, parents: ReadonlySet<string>): boolean {
  if (place.latitude != null && place.longitude != null) return false
  if (place.geo_source === 'manual') return false
  if (place.type === 'country' || place.type === 'province') return false
  // A parent place named Limburg or Nederland stands for a region, not a town.
  return !(parents.has(place.id) && isRegionAlias(normalizePlaceName(place.name)))
}

function ancestorsOf(place: PlaceRow, byId: ReadonlyMap<string, PlaceRow>): PlaceRow[] {
  const ancestors: PlaceRow[] = []
  let parent = place.parent_id == null ? undefined : byId.get(place.parent_id)
  while (parent && ancestors.length < maxAncestors) {
    ancestors.push(parent)
    parent = parent.parent_id == null ? undefined : byId.get(parent.parent_id)
  }
  return ancestors
}

function searchOf(place: PlaceRow, byId: ReadonlyMap<string, PlaceRow>) {
  const split = splitPlaceName(place.name)
  const ancestors = ancestorsOf(place, byId)
  const path = [place, ...ancestors].map((p) => p.name).join(', ')
  const normalized = normalizePlaceName(split.name)
  const island = islandCapitals.get(normalized)
  if (island) return { place, path, keys: [island.key], context: [island.country] }
  return {
    place,
    path,
    keys: normalized === '' ? [] : [normalized],
    context: [...split.context, ...ancestors.map((ancestor) => splitPlaceName(ancestor.name).name)],
  }
}

export async function matchPlacesOffline(
  db: Pick<TreeDb, 'query'>,
  gazetteer: GazetteerClient,
  options: MatchOptions = {},
): Promise<GazetteerMatch[]> {
  const places = await db.query<PlaceRow & Row>('SELECT id, name, parent_id, type, latitude, longitude, geo_source FROM places')
  const byId = new Map(places.map((place) => [place.id, place]))
  const parents = new Set(places.flatMap((place) => (place.parent_id == null ? [] : [place.parent_id])))

  const chosen = options.placeIds
    ? options.placeIds.flatMap((id) => byId.get(id) ?? [])
    : places.filter((place) => needsCoordinates(place, parents))
  const searches = chosen.map((place) => searchOf(place, byId))

  const keys = [...new Set(searches.flatMap((search) => search.keys))]
  const filed = new Map<string, GazetteerCandidate[]>()
  for (let start = 0; start < keys.length; start += lookupSlice) {
    for (const { key, ...candidate } of await gazetteer.lookup(keys.slice(start, start + lookupSlice))) {
      const list = filed.get(key) ?? []
      list.push(candidate)
      filed.set(key, list)
    }
  }

  return searches.map(({ place, path, keys, context }) => {
    const match = matchCandidates(
      keys.flatMap((key) => filed.get(key) ?? []),
      context,
    )
    const candidates = match.candidates.slice(0, maxCandidates)
    return { placeId: place.id, path, status: match.status, candidates, choice: match.status === 'exact' ? candidates[0] : null }
  })
}
