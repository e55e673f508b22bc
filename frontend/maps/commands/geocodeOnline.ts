import type { Command } from '@/versions/command'
import { assertCoordinates, writeCoordinates } from './coordinateWrites'

export type OnlineProvider = 'pdok' | 'nominatim'

export interface OnlineItem {
  placeId: string
  latitude: number
  longitude: number
  precision?: string | null
}

/** The picks of an online run as one step; online results get no country parent. */
export const geocodeOnline: Command<{ provider: OnlineProvider; items: readonly OnlineItem[] }, number> = {
  type: 'place.geocodeOnline',
  label: ({ provider, items }, _context, written) => `Coördinaten gezocht (online, ${provider}): ${written ?? items.length} plaatsen`,
  async run({ provider, items }, tx) {
    if (provider !== 'pdok' && provider !== 'nominatim') throw new Error('unknown provider')
    for (const item of items) assertCoordinates(item.latitude, item.longitude)
    let written = 0
    for (const item of items) {
      if (await writeCoordinates(tx, item.placeId, item.latitude, item.longitude, provider, item.precision)) written++
    }
    return written
  },
}
