// The tile sources that the map adds once it knows what it has: the earth under the countries,
// the installed map packs and the online tiles, each through the map's own tile protocols.
import type { RasterSourceSpecification, VectorSourceSpecification } from '@maplibre/maplibre-gl-style-spec'

/**
 * The earth map file goes to zoom 8; on sharp screens its tiles are drawn at half size, which
 * gives twice the detail. The earth image holds no more than zoom 4 does.
 */
export function earthSource(from: 'mapFile' | 'image', devicePixelRatio: number): RasterSourceSpecification {
  const tiles = ['earth://{z}/{x}/{y}']
  if (from === 'image') return { type: 'raster', tiles, maxzoom: 4, tileSize: 256 }
  return { type: 'raster', tiles, maxzoom: 8, tileSize: devicePixelRatio > 1 ? 128 : 256 }
}

export const detailSource = (): VectorSourceSpecification => ({
  type: 'vector',
  tiles: ['detail://{z}/{x}/{y}'],
  maxzoom: 14,
  attribution: '© OpenStreetMap, Protomaps',
})

export const onlineSource = (): VectorSourceSpecification => ({ type: 'vector', tiles: ['online://{z}/{x}/{y}'], minzoom: 6, maxzoom: 14 })
