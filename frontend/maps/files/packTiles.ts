// The tiles of the map's "detail" and "online" protocols: detail tiles come from the
// installed packs, smallest first; an online tile is not fetched where a pack covers it whole.
import { TileType } from 'pmtiles'
import { invokeBytes } from '@/shell/platform/channel'
import { forgetMapFile, mapFileReader, type MapPack } from './mapFileReader'

/** [west, south, east, north] in degrees. */
export type LonLatBounds = [number, number, number, number]

/** An installed pack that can be drawn, with bounds and zoom from its file's header. */
export interface OpenMapPack {
  id: string
  bbox: LonLatBounds
  maxzoom: number
}

/** The tile's bounds in the Web Mercator tile scheme. */
export function tileLonLatBounds(z: number, x: number, y: number): LonLatBounds {
  const n = 2 ** z
  const lon = (column: number) => (column / n) * 360 - 180
  const lat = (row: number) => (Math.atan(Math.sinh(Math.PI * (1 - (2 * row) / n))) * 180) / Math.PI
  return [lon(x), lat(y + 1), lon(x + 1), lat(y)]
}

/** The packs, in their order, that share some inside with the tile at a zoom they hold; touching edges do not count. */
export function packsForTile(packs: readonly OpenMapPack[], z: number, x: number, y: number): OpenMapPack[] {
  const [west, south, east, north] = tileLonLatBounds(z, x, y)
  return packs.filter(({ bbox, maxzoom }) => z <= maxzoom && bbox[0] < east && west < bbox[2] && bbox[1] < north && south < bbox[3])
}

export function packCoversTile(packs: readonly OpenMapPack[], z: number, x: number, y: number): boolean {
  const [west, south, east, north] = tileLonLatBounds(z, x, y)
  return packs.some(({ bbox, maxzoom }) => z <= maxzoom && bbox[0] <= west && bbox[1] <= south && bbox[2] >= east && bbox[3] >= north)
}

/** Edges included; the zoom plays no part. */
export function packCoversPoint(packs: readonly OpenMapPack[], lon: number, lat: number): boolean {
  return packs.some(({ bbox }) => bbox[0] <= lon && lon <= bbox[2] && bbox[1] <= lat && lat <= bbox[3])
}

const area = ({ bbox }: OpenMapPack) => (bbox[2] - bbox[0]) * (bbox[3] - bbox[1])

/** The packs that can be drawn, smallest first; each one that cannot is dropped and told to `onError`. */
export async function openMapPacks(packs: readonly MapPack[], onError: (id: string, error: unknown) => void): Promise<OpenMapPack[]> {
  const opened: OpenMapPack[] = []
  // One after the other: each header read is a round trip to the back end anyway.
  for (const { id } of packs) {
    try {
      const header = await mapFileReader(id).getHeader()
      if (header.tileType !== TileType.Mvt) throw new Error('not a vector map')
      opened.push({ id, bbox: [header.minLon, header.minLat, header.maxLon, header.maxLat], maxzoom: header.maxZoom })
    } catch (error) {
      forgetMapFile(id)
      onError(id, error)
    }
  }
  // Array sort is stable, so packs of equal area keep their order.
  return opened.sort((a, b) => area(a) - area(b))
}

/** The tile from the first pack, smallest first, that has it; empty when none has. */
export async function detailTile(packs: readonly OpenMapPack[], z: number, x: number, y: number): Promise<Uint8Array> {
  for (const pack of packsForTile(packs, z, x, y)) {
    const tile = await mapFileReader(pack.id).getZxy(z, x, y)
    if (tile?.data.byteLength) return new Uint8Array(tile.data)
  }
  return new Uint8Array()
}

export async function onlineTile(packs: readonly OpenMapPack[], z: number, x: number, y: number): Promise<Uint8Array> {
  if (packCoversTile(packs, z, x, y)) return new Uint8Array()
  return invokeBytes('map_online_tile', { z, x, y })
}
