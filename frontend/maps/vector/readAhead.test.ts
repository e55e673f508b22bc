import { describe, expect, it } from 'vitest'
import { RecentAddresses, tileRange, tilesAhead, TilesReadAhead, type TileRange } from './readAhead'

const addresses = (tiles: { z: number; x: number; y: number }[]) => tiles.map(({ z, x, y }) => `${z}/${x}/${y}`)

describe('the tiles ahead of a moving view', () => {
  const view: TileRange = { z: 9, x0: 262, x1: 264, y0: 167, y1: 168 }

  it.each([
    ['east', 1, 0, ['9/265/167', '9/265/168']],
    ['west', -1, 0, ['9/261/167', '9/261/168']],
    ['south', 0, 1, ['9/262/169', '9/263/169', '9/264/169']],
    ['north', 0, -1, ['9/262/166', '9/263/166', '9/264/166']],
    ['north-east, with the corner', 1, -1, ['9/262/166', '9/263/166', '9/264/166', '9/265/166', '9/265/167', '9/265/168']],
    ['nowhere', 0, 0, []],
  ])('moving %s', (_, dx, dy, expected) => {
    expect(addresses(tilesAhead(view, dx, dy))).toEqual(expected)
  })

  it('reaches as deep as asked', () => {
    expect(addresses(tilesAhead(view, -1, 0, 2))).toEqual(['9/260/167', '9/261/167', '9/260/168', '9/261/168'])
  })

  it('stays inside the zoom grid at its edges', () => {
    expect(tilesAhead({ z: 2, x0: 0, x1: 3, y0: 0, y1: 1 }, -1, -1)).toEqual([])
    expect(addresses(tilesAhead({ z: 2, x0: 2, x1: 3, y0: 2, y1: 2 }, 1, 1))).toEqual(['2/2/3', '2/3/3'])
  })

  it('takes the range of covered tiles of one zoom only', () => {
    const tiles = [
      { z: 8, x: 131, y: 84 },
      { z: 8, x: 130, y: 85 },
      { z: 8, x: 132, y: 83 },
    ]
    expect(tileRange(tiles)).toEqual({ z: 8, x0: 130, x1: 132, y0: 83, y1: 85 })
    expect(tileRange([])).toBeNull()
    expect(tileRange([...tiles, { z: 7, x: 65, y: 42 }])).toBeNull()
  })
})

describe('tiles read ahead', () => {
  const released: string[] = []
  const memory = (limit: number) => new TilesReadAhead<string>(limit, (tile) => released.push(tile))
  const settle = () => new Promise((resolve) => setTimeout(resolve))

  it('reads a tile once and hands it over once, to a request of the same stamp only', async () => {
    released.length = 0
    const ahead = memory(4)
    let reads = 0
    const load = () => Promise.resolve(`tile ${++reads}`)
    ahead.read('a', 'packs', load)
    ahead.read('a', 'packs', load)
    expect(reads).toBe(1)
    expect(await ahead.take('a', 'packs')).toBe('tile 1')
    expect(ahead.take('a', 'packs')).toBeUndefined()
    // Read from packs that have changed since: not handed over, and let go.
    ahead.read('b', 'old packs', load)
    expect(ahead.take('b', 'new packs')).toBeUndefined()
    expect(ahead.has('b')).toBe(false)
    await settle()
    expect(released).toEqual(['tile 2'])
  })

  it('keeps at most its limit, letting the oldest go first', async () => {
    released.length = 0
    const ahead = memory(2)
    for (const address of ['a', 'b', 'c']) ahead.read(address, 1, () => Promise.resolve(address))
    expect([ahead.has('a'), ahead.has('b'), ahead.has('c'), ahead.size]).toEqual([false, true, true, 2])
    await settle()
    expect(released).toEqual(['a'])
    ahead.clear()
    await settle()
    expect([ahead.size, released]).toEqual([0, ['a', 'b', 'c']])
  })

  it('does not keep a read that failed, so the next request reads again', async () => {
    const ahead = memory(4)
    ahead.read('a', 1, () => Promise.reject(new Error('unreadable')))
    await settle()
    expect(ahead.has('a')).toBe(false)
    // A request that took it before it failed gets the failure, as a read of its own would.
    ahead.read('b', 1, () => Promise.reject(new Error('unreadable')))
    await expect(ahead.take('b', 1)).rejects.toThrow('unreadable')
  })
})

describe('the addresses asked for lately', () => {
  it('forgets the least recently asked beyond its limit', () => {
    const recent = new RecentAddresses(2)
    recent.add('a')
    recent.add('b')
    recent.add('a')
    recent.add('c')
    expect([recent.has('a'), recent.has('b'), recent.has('c')]).toEqual([true, false, true])
  })
})
