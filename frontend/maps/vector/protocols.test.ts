import { beforeEach, describe, expect, it, vi } from 'vitest'

// The protocols as the map library would call them; every read of a pack's tile is counted.
const library = vi.hoisted(() => ({ handlers: new Map<string, (params: { url: string }) => Promise<{ data: unknown }>>() }))
const packs = vi.hoisted(() => ({ reads: [] as string[] }))

vi.mock('maplibre-gl', () => ({
  addProtocol: (name: string, handler: (params: { url: string }) => Promise<{ data: unknown }>) => library.handlers.set(name, handler),
}))
vi.mock('../files/packTiles', () => ({
  async detailTile(_: unknown, z: number, x: number, y: number) {
    packs.reads.push(`${z}/${x}/${y}`)
    return new TextEncoder().encode(`${z}/${x}/${y} read ${packs.reads.length}`)
  },
  onlineTile: async () => new Uint8Array(),
}))
vi.mock('./earthTiles', () => ({}))

const { readTilesAhead, registerMapProtocols, serveTiles } = await import('./protocols')
registerMapProtocols()

const pack = { id: 'nl', bbox: [3.2, 50.7, 7.3, 53.6] as [number, number, number, number], maxzoom: 14 }
const sources = { packs: [pack], earth: { kind: 'off' as const }, onlineAnswered() {} }
const request = async (url: string) => new TextDecoder().decode((await library.handlers.get('detail')!({ url })).data as ArrayBuffer)

beforeEach(() => {
  packs.reads = []
  sources.packs = [pack]
  serveTiles(sources)
})

describe('detail tiles read ahead', () => {
  it('answers the map from the tile read ahead, without reading it again', async () => {
    readTilesAhead('detail', [{ z: 9, x: 263, y: 168 }])
    expect(packs.reads).toEqual(['9/263/168'])
    expect(await request('detail://9/263/168')).toBe('9/263/168 read 1')
    // Handed over once: the map's next request for it reads again.
    expect(await request('detail://9/263/168')).toBe('9/263/168 read 2')
  })

  it('does not read ahead what the map asked for lately', async () => {
    await request('detail://9/264/168')
    readTilesAhead('detail', [{ z: 9, x: 264, y: 168 }])
    expect(packs.reads).toEqual(['9/264/168'])
  })

  it('reads again when the packs changed after the tile was read ahead, or the map went', async () => {
    readTilesAhead('detail', [{ z: 9, x: 265, y: 168 }])
    sources.packs = [pack, { ...pack, id: 'be-lu' }]
    expect(await request('detail://9/265/168')).toBe('9/265/168 read 2')
    readTilesAhead('detail', [{ z: 9, x: 266, y: 168 }])
    serveTiles(null)
    readTilesAhead('detail', [{ z: 9, x: 267, y: 168 }])
    serveTiles(sources)
    expect(await request('detail://9/266/168')).toBe('9/266/168 read 4')
    expect(packs.reads).toEqual(['9/265/168', '9/265/168', '9/266/168', '9/266/168'])
  })
})
