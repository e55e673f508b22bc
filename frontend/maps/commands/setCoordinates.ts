import type { Command } from '@/versions/command'
import { assertCoordinates, writeCoordinates, type GeoSource } from './coordinateWrites'
import { ensureCountryParent } from './countryParent'

export interface SetCoordinatesArgs {
  id: string
  latitude: number
  longitude: number
  source: GeoSource
  precision?: string | null
  /** Two letters, as gazetteer candidates carry them. */
  country?: string | null
}

/** True when written, false when manual coordinates stood in the way. */
export const setCoordinates: Command<SetCoordinatesArgs, boolean> = {
  type: 'place.setCoordinates',
  label: ({ latitude, longitude }) => `Coördinaten gezet: ${latitude}, ${longitude}`,
  async run({ id, latitude, longitude, source, precision, country }, tx) {
    assertCoordinates(latitude, longitude)
    const written = await writeCoordinates(tx, id, latitude, longitude, source, precision)
    if (written) await ensureCountryParent(tx, id, country, new Map())
    return written
  },
}
