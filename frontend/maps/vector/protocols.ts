// The map's three tile protocols. The library keeps protocols for the whole page, so they
// are registered once and serve whichever map is open through its `TileSources`.
import { addProtocol } from 'maplibre-gl'
import { detailTile, onlineTile, type OpenMapPack } from '../files/packTiles'
import { earthTileFromImage, emptyEarthTile, readEarthTile, type EarthPyramid } from './earthTiles'
import { parseTileAddress } from './tileAddress'

export interface TileSources {
  /** The opened packs, smallest first. */
  packs: readonly OpenMapPack[]
  earth: { kind: 'file' } | { kind: 'image'; levels: EarthPyramid } | { kind: 'off' }
  onlineAnswered(ok: boolean): void
}

let current: TileSources | null = null

/** Makes the protocols serve this map; null when it goes. */
export function serveTiles(sources: TileSources | null): void {
  current = sources
}

const noData = () => ({ data: new ArrayBuffer(0) })
const bytes = (tile: Uint8Array) => ({ data: tile.buffer.slice(tile.byteOffset, tile.byteOffset + tile.byteLength) as ArrayBuffer })

async function earth(url: string) {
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

async function detail(url: string) {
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

let registered = false

export function registerMapProtocols(): void {
  if (registered) return
  registered = true
  addProtocol('earth', (params) => earth(params.url))
  addProtocol('detail', (params) => detail(params.url))
  addProtocol('online', (params) => online(params.url))
}
