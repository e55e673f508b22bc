import { createHash } from 'node:crypto'
import { VectorTile } from '@mapbox/vector-tile'
import { PbfReader } from 'pbf'
import { PMTiles, zxyToTileId } from 'pmtiles'
import { describe, expect, it } from 'vitest'
import { basemap } from './basemap.mjs'
import { earthPicture, toPpm } from './earth-picture.mjs'
import { earthPmtiles } from './earth-pmtiles.mjs'
import { isInside } from './label-point.mjs'
import { CATALOGUE, mapPacks } from './map-packs.mjs'
import { tileId } from './pmtiles-writer.mjs'

/** A pmtiles reader over bytes in memory, as the front end reads a file through map_read. */
function reader(bytes: Buffer) {
  return new PMTiles({
    getKey: () => 'test',
    getBytes: async (offset: number, length: number) => ({
      data: bytes.buffer.slice(bytes.byteOffset + offset, bytes.byteOffset + offset + length) as ArrayBuffer,
    }),
  })
}

describe('base map', () => {
  const features = basemap().features

  it('gives every country a label point inside it and its names in Dutch and English', () => {
    expect(features.length).toBeGreaterThan(170)
    for (const { properties, geometry } of features) {
      const polygons = geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates
      expect(typeof properties.nl === 'string' && properties.nl.length > 0, JSON.stringify(properties)).toBe(true)
      expect(typeof properties.en === 'string' && properties.en.length > 0, JSON.stringify(properties)).toBe(true)
      expect(polygons.some((p: number[][][]) => isInside(p, [properties.lx, properties.ly])), properties.en).toBe(true)
    }
    const names = (en: string) => features.find((f: { properties: { en: string } }) => f.properties.en === en)?.properties
    expect(names('Netherlands')).toMatchObject({ nl: 'Nederland' })
    expect(names('Germany')).toMatchObject({ nl: 'Duitsland' })
    expect(names('Kosovo')).toMatchObject({ nl: 'Kosovo' })
  })

  it('keeps every ring on one side of the 180th meridian, apart from the edge along the pole', () => {
    for (const { geometry, properties } of features) {
      const rings = (geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.coordinates).flat()
      for (const ring of rings)
        for (let i = 1; i < ring.length; i++) {
          const alongThePole = Math.abs(ring[i][1]) > 89.9 && Math.abs(ring[i - 1][1]) > 89.9
          if (!alongThePole) expect(Math.abs(ring[i][0] - ring[i - 1][0]), properties.en).toBeLessThan(180)
        }
    }
  })
})

describe('earth picture', () => {
  it('is twice as wide as high, sea at 0°, 0° and land in the Sahara and at the south pole', () => {
    const picture = earthPicture(512)
    expect([picture.width, picture.height]).toEqual([512, 256])
    const at = (lon: number, lat: number) => {
      const x = Math.floor(((lon + 180) / 360) * picture.width)
      const y = Math.floor(((90 - lat) / 180) * picture.height)
      return [...picture.data.subarray((y * picture.width + x) * 3, (y * picture.width + x) * 3 + 3)]
    }
    expect(at(0, 0)).toEqual(at(-30, -30))
    expect(at(10, 23)).not.toEqual(at(0, 0))
    expect(at(0, -89.9)).not.toEqual(at(0, 0))
    expect(toPpm(picture).subarray(0, 15).toString()).toBe('P6\n512 256\n255\n')
  })
})

describe('PMTiles writer', () => {
  it('numbers tiles as the format does', () => {
    for (const [z, x, y] of [[0, 0, 0], [1, 1, 0], [3, 5, 2], [7, 100, 27], [12, 2100, 1350], [14, 16383, 0]])
      expect(tileId(z, x, y), `${z}/${x}/${y}`).toBe(zxyToTileId(z, x, y))
  })

  it('writes a world map that the pmtiles reader reads back', async () => {
    const file = reader(earthPmtiles(earthPicture(512)))
    const header = await file.getHeader()
    expect(header).toMatchObject({ specVersion: 3, tileType: 2, minZoom: 0, maxZoom: 3, numAddressedTiles: 85 })
    const tile = await file.getZxy(2, 1, 1)
    expect([...new Uint8Array(tile!.data).subarray(0, 4)]).toEqual([0x89, 0x50, 0x4e, 0x47])
    expect(await file.getZxy(4, 0, 0)).toBeUndefined()
  })

  // Cutting the packs' tiles takes seconds on a busy machine.
  it('writes vector packs whose digests the catalogue takes and whose tiles hold the countries', async () => {
    const packs = mapPacks()
    expect(packs.map((p) => p.entry.id)).toEqual(CATALOGUE.map((c) => c.id))
    const nl = packs[0]
    expect(nl.entry.sha256).toBe(createHash('sha256').update(nl.bytes).digest('hex'))
    expect(nl.entry.bytes).toBe(nl.bytes.length)
    const file = reader(nl.bytes)
    const header = await file.getHeader()
    expect(header).toMatchObject({ tileType: 1, maxZoom: 6, minLon: 3.2, minLat: 50.7, maxLon: 7.3, maxLat: 53.6 })
    // Amsterdam lies in tile 6/32/20.
    const tile = await file.getZxy(6, 32, 20)
    const layer = new VectorTile(new PbfReader(new Uint8Array(tile!.data))).layers.countries
    const names = Array.from({ length: layer.length }, (_, i) => layer.feature(i).properties.name)
    expect(names).toContain('Netherlands')
    expect(layer.feature(names.indexOf('Netherlands')).type).toBe(3)
  }, 30_000)
})
