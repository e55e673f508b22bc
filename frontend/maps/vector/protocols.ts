// The map's three tile protocols. The library keeps protocols for the whole page, so they
// are registered once and serve whichever map is open through its `TileSources`.
import { addProtocol } from 'maplibre-gl'
import { detailTile, onlineTile, type OpenMapPack } from '../files/packTiles'
import { earthTileFromImage, emptyEarthTile, readEarthTile, type EarthPyramid } from './earthTiles'
import { RecentAddresses, TilesReadAhead } from './readAhead'
import { parseTileAddress, type TileAddress } from './tileAddress'

export interface TileSources {
  /** The opened packs, smallest first. */
  packs: readonly OpenMapPack[]
  earth: { kind: 'file' } | { kind: 'image'; levels: EarthPyramid } | { kind: 'off' }
  onlineAnswered(ok: boolean): void
}

let current: TileSources | null = null

type Answer = { data: ArrayBuffer | ImageBitmap }

/**
 * Earth and detail tiles read before the map asks for them. A view's next row or column of
 * tiles on both protocols is a few dozen at most; a pack's street tile is tens of kilobytes.
 */
const KEPT_AHEAD = 96
const ahead = new TilesReadAhead<Answer>(KEPT_AHEAD, ({ data }) => {
  if (!(data instanceof ArrayBuffer)) data.close()
})
/** What the map has asked for lately: it keeps those tiles itself, so they are not read ahead. */
const asked = new RecentAddresses(4 * KEPT_AHEAD)

/** Makes the protocols serve this map; null when it goes. */
export function serveTiles(sources: TileSources | null): void {
  current = sources
  ahead.clear()
  asked.clear()
}

/** What a tile depends on besides its address: the packs and the earth it was read from. */
const stampOf = (sources: TileSources | null, protocol: string) => (protocol === 'earth' ? sources?.earth : sources?.packs)

const noData = () => ({ data: new ArrayBuffer(0) })
const bytes = (tile: Uint8Array) => ({ data: tile.buffer.slice(tile.byteOffset, tile.byteOffset + tile.byteLength) as ArrayBuffer })

async function earth(url: string): Promise<Answer> {
  const tile = parseTileAddress(url, 'earth')
  const sources = current
  if (tile && sources?.earth.kind === 'file') {
    const data = await readEarthTile(tile.z, tile.x, tile.y)
    if (data) return { data }
  }
  if (tile && sources?.earth.kind === 'image') {
    return { data: await earthTileFromImage(sources.earth.levels, tile.z, tile.x, tile.y, devicePixelRatio > 1 ? 2 : 1) }
  }
  return { data: await emptyEarthTile() }
}

async function detail(url: string): Promise<Answer> {
  const tile = parseTileAddress(url, 'detail')
  const sources = current
  if (!tile || !sources || sources.packs.length === 0) return noData()
  return bytes(await detailTile(sources.packs, tile.z, tile.x, tile.y))
}

async function online(url: string) {
  const tile = parseTileAddress(url, 'online')
  const sources = current
  if (!tile || !sources) return noData()
  try {
    const data = await onlineTile(sources.packs, tile.z, tile.x, tile.y)
    sources.onlineAnswered(true)
    return bytes(data)
  } catch (error) {
    sources.onlineAnswered(false)
    throw error
  }
}

const readers = { earth, detail }

type AheadProtocol = keyof typeof readers

/** The map's request: the tile read ahead when there is one, else read now. */
function answer(protocol: AheadProtocol, url: string): Promise<Answer> {
  asked.add(url)
  return ahead.take(url, stampOf(current, protocol)) ?? readers[protocol](url)
}

/** Reads these tiles of the protocol now, unless the map has them or asked for them lately. */
export function readTilesAhead(protocol: AheadProtocol, tiles: readonly TileAddress[]): void {
  const stamp = stampOf(current, protocol)
  if (!stamp) return
  for (const { z, x, y } of tiles) {
    const url = `${protocol}://${z}/${x}/${y}`
    if (!asked.has(url)) ahead.read(url, stamp, () => readers[protocol](url))
  }
}

let registered = false

export function registerMapProtocols(): void {
  if (registered) return
  registered = true
  addProtocol('earth', (params) => answer('earth', params.url))
  addProtocol('detail', (params) => answer('detail', params.url))
  addProtocol('online', (params) => online(params.url))
}
