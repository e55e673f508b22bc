// What the place manager uses of the maps room to give places coordinates: the offline
// matching, the coordinate checks and the coordinate commands. The maps room fills this
// slot; without it the editor shows no coordinate section.
import type { Command } from '@/versions/command'
import type { GazetteerClient, GazetteerInfo } from '@/maps/matching/gazetteerClient'
import type { GazetteerMatch, MatchOptions } from '@/maps/matching/matchPlacesOffline'
import type { OfflineItem, SetCoordinatesArgs } from '@/maps/commands'
import type { TreeDb } from '@/tree/TreeDb'
import { soleSlotEntry } from '@/shell/contributions/slots'

export type { GazetteerInfo, GazetteerMatch }

export interface PlaceCoordinates {
  gazetteer: GazetteerClient
  matchPlacesOffline(db: Pick<TreeDb, 'query'>, gazetteer: GazetteerClient, options?: MatchOptions): Promise<GazetteerMatch[]>
  parseCoordinates(text: string): [number, number] | null
  isValidCoordinate(latitude: unknown, longitude: unknown): boolean
  setCoordinates: Command<SetCoordinatesArgs, boolean>
  clearCoordinates: Command<{ id: string }, void>
  geocodeOffline: Command<{ items: readonly OfflineItem[] }, number>
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'managers.placeCoordinates': PlaceCoordinates
  }
}

export function placeCoordinates(): PlaceCoordinates | null {
  return soleSlotEntry('managers.placeCoordinates') ?? null
}
