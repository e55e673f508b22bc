// The two rules every coordinate write keeps: values are checked before anything is
// written, and coordinates a user typed are never replaced by an automatic source.
import type { CommandTx } from '@/versions/CommandTx'
import { unknownPlace } from '@/records/places/commands/placeErrors'
import { isValidCoordinate } from '../matching/coordinates'

/** Where coordinates came from, as `geo_source` holds it. */
export type GeoSource = 'manual' | 'gazetteer' | 'pdok' | 'nominatim' | 'gedcom'

export function assertCoordinates(latitude: unknown, longitude: unknown): void {
  if (!isValidCoordinate(latitude, longitude)) throw new Error(`invalid coordinates: ${latitude}, ${longitude}`)
}

/** False when manual coordinates stood in the way and nothing was written. */
export async function writeCoordinates(
  tx: CommandTx,
  placeId: string,
  latitude: number,
  longitude: number,
  source: GeoSource,
  precision?: string | null,
): Promise<boolean> {
  const place = await tx.get('places', placeId)
  if (!place) throw unknownPlace()
  if (source !== 'manual' && place.geo_source === 'manual') return false
  await tx.update('places', placeId, { latitude, longitude, geo_source: source, geo_precision: precision ?? null })
  return true
}
