import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'

// The earth map file as a set of tiles by address; every read is counted, and a read can be made to fail.
const file = vi.hoisted(() => ({
  tiles: new Map<string, Uint8Array>(),
  reads: [] as string[],
  failing: new Set<string>(),
}))

vi.mock('../files/mapFileReader', () => ({
  mapFileReader: () => ({
    async getZxy(z: number, x: number, y: number) {
      const key = `${z}/${x}/${y}`
      file.reads.push(key)
      await Promise.resolve()
      if (file.failing.delete(key)) throw new Error(`cannot read ${key}`)
      const data = file.tiles.get(key)
      return data && { data: data.buffer }
    },
  }),
}))

/** What the fake canvas was asked to draw, and what a bitmap was made of. */
interface Drawn {
  from: string
  cut: number[]
}

let decodes: string[] = []

beforeEach(() => {
  decodes = []
  file.tiles.clear()
  file.reads = []
  file.failing.clear()
  vi.resetModules()
  // A decoded tile is 256 pixels wide and knows which bytes it came from; a bitmap of a canvas carries what was drawn on it.
  vi.stubGlobal('createImageBitmap', async (source: Blob | { drawn: Drawn[] }) => {
    if (source instanceof Blob) {
      const from = new TextDecoder().decode(await source.arrayBuffer())
      decodes.push(from)
      return { width: 256, from }
    }
    return { drawn: source.drawn }
  })
  vi.stubGlobal('document', {
    createElement: () => {
      const drawn: Drawn[] = []
      return {
        drawn,
        getContext: () => ({ drawImage: (image: { from: string }, ...cut: number[]) => drawn.push({ from: image.from, cut }) }),
      }
    },
  })
})

afterEach(() => {
  vi.unstubAllGlobals()
})

const bytes = (text: string) => new TextEncoder().encode(text)
const readEarthTile = async (z: number, x: number, y: number) => (await import('./earthTiles')).readEarthTile(z, x, y)

describe('earth tiles of the earth map file', () => {
  it.each([
    // tile, the one the file holds, the square cut from it (x, y, size) and scaled to 256 pixels
    ['3/4/2', '3/4/2', null],
    ['4/9/5', '3/4/2', [128, 128, 128]],
    ['5/17/9', '3/4/2', [64, 64, 64]],
    ['5/16/8', '3/4/2', [0, 0, 64]],
    ['5/19/11', '3/4/2', [192, 192, 64]],
    ['8/143/85', '3/4/2', [120, 168, 8]],
  ] as const)('%s comes from %s as %j', async (tile, held, cut) => {
    file.tiles.set(held, bytes(`tile ${held}`))
    const [z, x, y] = tile.split('/').map(Number)
    const result = await readEarthTile(z, x, y)
    if (!cut) {
      // A tile the file holds goes to the map as its bytes, undecoded.
      expect(new TextDecoder().decode(result as ArrayBuffer)).toBe(`tile ${held}`)
      expect(decodes).toEqual([])
    } else {
      expect((result as unknown as { drawn: Drawn[] }).drawn).toEqual([{ from: `tile ${held}`, cut: [cut[0], cut[1], cut[2], cut[2], 0, 0, 256, 256] }])
    }
  })

  it('is none where neither the file nor any lower zoom holds a tile', async () => {
    file.tiles.set('3/5/2', bytes('a neighbour'))
    expect(await readEarthTile(5, 17, 9)).toBeNull()
    expect(file.reads).toEqual(['5/17/9', '4/8/4', '3/4/2', '2/2/1', '1/1/0', '0/0/0'])
  })

  it('reads and decodes a lower tile once for all the tiles cut from it, also when they are asked for together', async () => {
    file.tiles.set('3/4/2', bytes('tile 3/4/2'))
    await Promise.all([readEarthTile(8, 143, 85), readEarthTile(8, 144, 85), readEarthTile(8, 143, 86)])
    await readEarthTile(8, 150, 90)
    expect(decodes).toEqual(['tile 3/4/2'])
    expect(file.reads.filter((key) => key === '3/4/2')).toEqual(['3/4/2'])
    // The zooms between that hold nothing are not asked again either.
    expect(file.reads.filter((key) => key === '7/71/42')).toEqual(['7/71/42'])
  })

  it.each([
    [31, 1],
    [32, 2],
  ])('after %i other lower tiles were cut from, reads the first lower tile %i time(s)', async (others, reads) => {
    // Zoom 3 holds all of its 64 tiles; each tile of zoom 4 is cut from the one above it.
    for (let x = 0; x < 8; x++) for (let y = 0; y < 8; y++) file.tiles.set(`3/${x}/${y}`, bytes(`tile 3/${x}/${y}`))
    await readEarthTile(4, 0, 0)
    for (let k = 1; k <= others; k++) await readEarthTile(4, 2 * (k % 8), 2 * Math.floor(k / 8))
    await readEarthTile(4, 1, 1)
    expect(file.reads.filter((key) => key === '3/0/0')).toHaveLength(reads)
  })

  it('reads a lower tile again after a failed read', async () => {
    file.tiles.set('3/4/2', bytes('tile 3/4/2'))
    file.failing.add('3/4/2')
    await expect(readEarthTile(5, 17, 9)).rejects.toThrow('cannot read 3/4/2')
    const again = await readEarthTile(5, 17, 9)
    expect((again as unknown as { drawn: Drawn[] }).drawn).toEqual([{ from: 'tile 3/4/2', cut: [64, 64, 64, 64, 0, 0, 256, 256] }])
    expect(file.reads.filter((key) => key === '3/4/2')).toEqual(['3/4/2', '3/4/2'])
  })
})
