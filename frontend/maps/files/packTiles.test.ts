// Which packs a tile is drawn from and when an online tile is fetched, on packs the build's
// own pack maker writes, read through a back end answered here.
import { PMTiles } from 'pmtiles'
import { afterEach, describe, expect, it } from 'vitest'
import { mapPacks } from '../../../scripts/map-resources/map-packs.mjs'
import { CommandError, setTransport } from '@/shell/platform/channel'
import { forgetMapFile } from './mapFileReader'
import { detailTile, onlineTile, openMapPacks, packCoversPoint, packCoversTile, packsForTile, tileLonLatBounds, type OpenMapPack } from './packTiles'

const nl: OpenMapPack = { id: 'nl', bbox: [3.2, 50.7, 7.3, 53.6], maxzoom: 14 }

const made = Object.fromEntries(
  mapPacks([
    { id: 'europe', file: 'europe.pmtiles', bbox: [-10, 40, 20, 60], maxzoom: 3 },
    { id: 'benelux', file: 'benelux.pmtiles', bbox: [2.5, 49.4, 7.3, 53.6], maxzoom: 3 },
  ]).map(({ entry, bytes }) => [entry.id, bytes]),
)

/** Serves the made packs through `map_read` and records every call. */
function serve(files: Record<string, Buffer>) {
  const calls: string[] = []
  setTransport({
    assetUrl: (path) => path,
    call: async (command, args) => {
      calls.push(command === 'map_read' ? `map_read ${args.id}` : command)
      if (command === 'map_online_tile') return new Uint8Array([7, 7]).buffer
      const file = files[String(args.id)]
      if (command !== 'map_read' || !file) throw new CommandError(command, 'map: no such map file')
      const start = Number(args.offset)
      return file.buffer.slice(file.byteOffset + start, file.byteOffset + Math.min(file.length, start + Number(args.length))) as ArrayBuffer
    },
  })
  return calls
}

afterEach(() => {
  setTransport(null)
  for (const id of ['europe', 'benelux', 'gone']) forgetMapFile(id)
})

describe('tile bounds and coverage', () => {
  it('gives the Web Mercator bounds of a tile', () => {
    expect(tileLonLatBounds(0, 0, 0).map((v) => +v.toFixed(4))).toEqual([-180, -85.0511, 180, 85.0511])
    expect(tileLonLatBounds(1, 1, 0).map((v) => +v.toFixed(4))).toEqual([0, 0, 180, 85.0511])
  })

  it.each([
    { tile: [14, 8392, 5385], covers: true, overlaps: true },
    { tile: [8, 130, 84], covers: false, overlaps: true }, // reaches west of 3.2°
    { tile: [15, 16784, 10770], covers: false, overlaps: false }, // beyond the pack's zoom
    { tile: [4, 0, 0], covers: false, overlaps: false },
  ])('tile $tile: covered $covers, drawn from the pack $overlaps', ({ tile: [z, x, y], covers, overlaps }) => {
    expect(packCoversTile([nl], z, x, y)).toBe(covers)
    expect(packsForTile([nl], z, x, y).length > 0).toBe(overlaps)
  })

  it('does not count bounds that only touch a tile, but counts a point on the edge at any zoom', () => {
    // Tile 1/1/0 begins at longitude 0; a pack ending there only touches it.
    const west: OpenMapPack = { id: 'w', bbox: [-10, 10, 0, 20], maxzoom: 14 }
    expect(packsForTile([west], 1, 1, 0)).toEqual([])
    expect(packsForTile([west], 1, 0, 0)).toEqual([west])
    expect(packCoversPoint([west], 0, 20)).toBe(true)
    expect(packCoversPoint([west], 0.0001, 15)).toBe(false)
    expect(packCoversPoint([{ ...west, maxzoom: 0 }], -5, 15)).toBe(true)
  })
})

describe('opened packs and their tiles', () => {
  it('opens packs smallest first from their headers and reports one that cannot be read, leaving the others', async () => {
    serve(made)
    const failed: string[] = []
    const opened = await openMapPacks(
      [{ id: 'europe', bytes: 1 }, { id: 'gone', bytes: 1 }, { id: 'benelux', bytes: 1 }],
      (id, error) => failed.push(`${id}: ${(error as Error).message}`),
    )
    expect(opened).toEqual([
      { id: 'benelux', bbox: [2.5, 49.4, 7.3, 53.6], maxzoom: 3 },
      { id: 'europe', bbox: [-10, 40, 20, 60], maxzoom: 3 },
    ])
    expect(failed).toEqual(['gone: map: no such map file'])
  })

  it('refuses a pack that holds no vector tiles', async () => {
    const raster = Buffer.from(made.europe)
    raster[99] = 2 // the header's tile type: PNG
    serve({ europe: raster })
    const failed: string[] = []
    expect(await openMapPacks([{ id: 'europe', bytes: 1 }], (id, error) => failed.push(`${id}: ${(error as Error).message}`))).toEqual([])
    expect(failed).toEqual(['europe: not a vector map'])
  })

  it('draws a detail tile from the smaller pack, and an empty tile where no pack lies', async () => {
    const calls = serve(made)
    const packs = await openMapPacks([{ id: 'europe', bytes: 1 }, { id: 'benelux', bytes: 1 }], () => {})
    const own = await new PMTiles({ getKey: () => 'own', getBytes: async (o, l) => ({ data: made.benelux.buffer.slice(made.benelux.byteOffset + o, made.benelux.byteOffset + o + l) as ArrayBuffer }) }).getZxy(3, 4, 2)
    calls.length = 0
    expect(await detailTile(packs, 3, 4, 2)).toEqual(new Uint8Array(own!.data))
    expect(calls.every((call) => call === 'map_read benelux')).toBe(true)
    expect(await detailTile(packs, 3, 0, 7)).toEqual(new Uint8Array())
  })

  it('asks the online service only for tiles that no pack covers whole', async () => {
    const calls = serve({})
    expect(await onlineTile([nl], 14, 8392, 5385)).toEqual(new Uint8Array())
    expect(calls).toEqual([])
    expect(await onlineTile([nl], 8, 130, 84)).toEqual(new Uint8Array([7, 7]))
    expect(await onlineTile([nl], 15, 16784, 10770)).toEqual(new Uint8Array([7, 7]))
    expect(calls).toEqual(['map_online_tile', 'map_online_tile'])
  })
})
