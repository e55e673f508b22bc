// The regional map packs on offer, in the order of the settings page. Sizes and digests are
// those of the packs the map service publishes; packCatalogue.json is written from them by
// scripts/write-pack-catalogue.mjs.
import catalogue from '../packCatalogue.json'

/** A pack as the catalogue knows it; `bbox` is [west, south, east, north] in degrees. */
export interface MapPackEntry {
  id: string
  /** The file name on the map service, appended to `mapDownloadBase`. */
  file: string
  bytes: number
  /** 64 lower-case hexadecimal digits. */
  sha256: string
  bbox: [number, number, number, number]
  maxzoom: number
}

/** The map service every download comes from; the back end accepts only addresses under it. */
export const mapDownloadBase = 'https://maps.verdalin.nl/maps/'

export const mapPackCatalogue: readonly MapPackEntry[] = catalogue as MapPackEntry[]

export function isCataloguePack(id: string): boolean {
  return mapPackCatalogue.some((entry) => entry.id === id)
}
