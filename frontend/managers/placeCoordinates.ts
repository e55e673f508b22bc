// What the place manager uses of the maps room to give places coordinates: the offline
// matching, the coordinate checks and the coordinate commands. The maps room fills this
// slot; without it the editor shows no coordinate section.
import type { Command } from '@/versions/command'
import type { GazetteerClient, GazetteerInfo } from '@/maps/matching/gazetteerClient'
import type { GazetteerMatch, MatchOptions } from '@/maps/matching/matchPlacesOffline'
import type { OfflineItem, OnlineItem, OnlineProvider, SetCoordinatesArgs } from '@/maps/commands'
import type { GeocodePlan } from '@/maps/geocoding/geocodePlan'
import type { GeocodeError } from '@/maps/geocoding/geocodeError'
import type { GeocodeResult, GeocodeRunOptions, GeocoderClient } from '@/maps/geocoding/geocodeRun'
import type { TreeDb } from '@/tree/TreeDb'
import { soleSlotEntry } from '@/shell/contributions/slots'

export type { GazetteerInfo, GazetteerMatch, GeocodePlan, GeocodeResult, OnlineProvider }

export interface PlaceCoordinates {
  gazetteer: GazetteerClient
  matchPlacesOffline(db: Pick<TreeDb, 'query'>, gazetteer: GazetteerClient, options?: MatchOptions): Promise<GazetteerMatch[]>
  parseCoordinates(text: string): [number, number] | null
  isValidCoordinate(latitude: unknown, longitude: unknown): boolean
  setCoordinates: Command<SetCoordinatesArgs, boolean>
  clearCoordinates: Command<{ id: string }, void>
  geocodeOffline: Command<{ items: readonly OfflineItem[] }, number>
  geocoder: GeocoderClient
  planOnlineGeocode(db: Pick<TreeDb, 'query'>, options: { provider: OnlineProvider; placeIds: readonly string[] }): Promise<GeocodePlan>
  runOnlineGeocode(client: GeocoderClient, plan: GeocodePlan, options: GeocodeRunOptions): Promise<{ results: GeocodeResult[]; error: GeocodeError | null }>
  geocodeOnline: Command<{ provider: OnlineProvider; items: readonly OnlineItem[] }, number>
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'managers.placeCoordinates': PlaceCoordinates
  }
}

export function placeCoordinates(): PlaceCoordinates | null {
  return soleSlotEntry('managers.placeCoordinates') ?? null
}
