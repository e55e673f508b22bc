import type { Command } from '@/versions/command'
import { assertCoordinates, writeCoordinates } from './coordinateWrites'
import { ensureCountryParent, type CountryPlaces } from './countryParent'

export interface OfflineItem {
  placeId: string
  latitude: number
  longitude: number
  country?: string | null
}

/** The picks of an offline matching run as one step; answers how many places were written. */
export const geocodeOffline: Command<{ items: readonly OfflineItem[] }, number> = {
  type: 'place.geocodeOffline',
  label: ({ items }, _context, written) => `Coördinaten gezocht (offline): ${written ?? items.length} plaatsen`,
  async run({ items }, tx) {
    for (const item of items) assertCoordinates(item.latitude, item.longitude)
    const countries: CountryPlaces = new Map()
    let written = 0
    for (const item of items) {
      if (!(await writeCoordinates(tx, item.placeId, item.latitude, item.longitude, 'gazetteer', 'locality'))) continue
      await ensureCountryParent(tx, item.placeId, item.country, countries)
      written++
    }
    return written
  },
}
