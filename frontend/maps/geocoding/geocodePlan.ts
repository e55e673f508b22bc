// What an online geocoding run would send, and for which places, before anything is sent:
// protected places stay home, protected ancestors are left out of every query, and
// places with manual coordinates are skipped.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { GeocodeProvider } from './geocoderAnswers'
import { protectedPlaceIds } from './protectedPlaces'

/** The hosts the back end sends each provider's queries to. */
export const geocoderHosts: Readonly<Record<GeocodeProvider, string>> = {
  nominatim: 'nominatim.openstreetmap.org',
  pdok: 'api.pdok.nl',
}

export const maxTargets = 200
export const confirmFrom = 25
const maxAncestors = 16

export interface GeocodeTarget {
  placeId: string
  path: string
  query: string
}

export interface GeocodePlan {
  provider: GeocodeProvider
  host: string
  targets: GeocodeTarget[]
  skipped: { placeId: string; path: string; reason: 'protected' | 'manual' }[]
  tooMany: boolean
  needsConfirm: boolean
}

interface PlaceRow extends Row {
  id: string
  name: string
  parent_id: string | null
  geo_source: string | null
}

export async function planOnlineGeocode(
  db: Pick<TreeDb, 'query'>,
  { provider, placeIds, now }: { provider: GeocodeProvider; placeIds: readonly string[]; now?: Date },
): Promise<GeocodePlan> {
  const places = await db.query<PlaceRow>('SELECT id, name, parent_id, type, latitude, longitude, geo_source FROM places')
  const hidden = await protectedPlaceIds(db, now)
  const byId = new Map(places.map((place) => [place.id, place]))

  const pathOf = (place: PlaceRow) => {
    const names = [place.name]
    let parent = place.parent_id == null ? undefined : byId.get(place.parent_id)
    for (let step = 0; parent && step < maxAncestors; step++) {
      if (!hidden.has(parent.id)) names.push(parent.name)
      parent = parent.parent_id == null ? undefined : byId.get(parent.parent_id)
    }
    return names.join(', ')
  }

  const plan: GeocodePlan = { provider, host: geocoderHosts[provider], targets: [], skipped: [], tooMany: false, needsConfirm: false }
  for (const id of new Set(placeIds)) {
    const place = byId.get(id)
    if (!place) continue
    const path = pathOf(place)
    if (hidden.has(id)) plan.skipped.push({ placeId: id, path, reason: 'protected' })
    else if (place.geo_source === 'manual') plan.skipped.push({ placeId: id, path, reason: 'manual' })
    else plan.targets.push({ placeId: id, path, query: path })
  }
  plan.tooMany = plan.targets.length > maxTargets
  plan.needsConfirm = plan.targets.length >= confirmFrom
  return plan
}
