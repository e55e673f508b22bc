import { describe, expect, it } from 'vitest'
import { AiError } from './AiError'
import { assertImagesFit, base64ByteLength, canSendImageAsIs, imageTokens, planImageTiles } from './images'

describe('planImageTiles', () => {
  it('leaves an image within the limits whole and unscaled', () => {
    expect(planImageTiles(1000, 800)).toEqual({
      tiles: [{ source: { x: 0, y: 0, width: 1000, height: 800 }, width: 1000, height: 800 }],
      scale: 1,
      resized: false,
    })
  })

  it('scales down an image that stays legible at half size or more', () => {
    const plan = planImageTiles(2000, 1500)
    expect(plan.tiles).toHaveLength(1)
    expect(plan.resized).toBe(true)
    expect(plan.scale).toBeCloseTo(Math.sqrt(1_150_000 / 3_000_000), 10)
    expect(plan.tiles[0]).toEqual({ source: { x: 0, y: 0, width: 2000, height: 1500 }, width: 1238, height: 928 })
  })

  it('splits a wide scan along its width into overlapping tiles, each within the limits', () => {
    const plan = planImageTiles(3000, 2000)
    expect(plan.resized).toBe(true)
    expect(plan.scale).toBeCloseTo(Math.sqrt(1_150_000 / (1560 * 2000)), 10)
    expect(plan.scale).toBeCloseTo(0.61, 2)
    expect(plan.tiles.map((tile) => tile.source)).toEqual([
      { x: 0, y: 0, width: 1560, height: 2000 },
      { x: 1440, y: 0, width: 1560, height: 2000 },
    ])
    for (const tile of plan.tiles) {
      expect(Math.max(tile.width, tile.height)).toBeLessThanOrEqual(1568)
      expect(tile.width * tile.height).toBeLessThanOrEqual(1_150_000)
    }
  })

  it('splits a tall scan along its height, the last tile ending at the bottom edge', () => {
    const plan = planImageTiles(2000, 8000)
    const overlap = 320
    const length = Math.ceil((8000 + overlap * 3) / 4)
    expect(plan.tiles.map((tile) => tile.source)).toEqual([0, 1, 2, 3].map((k) => ({ x: 0, y: Math.min(k * (length - overlap), 8000 - length), width: 2000, height: length })))
    expect(plan.tiles[3].source.y + plan.tiles[3].source.height).toBe(8000)
  })

  it.each([
    [3000, 2000],
    [2001, 4000],
    [5000, 3000],
    [2000, 8000],
    [1000, 40_000],
  ])('covers all of a %i by %i scan with tiles that overlap and stay inside it', (width, height) => {
    const plan = planImageTiles(width, height)
    const along = height >= width ? ('y' as const) : ('x' as const)
    const span = along === 'y' ? ('height' as const) : ('width' as const)
    const long = along === 'y' ? height : width
    const starts = plan.tiles.map((tile) => tile.source[along])
    expect(starts[0]).toBe(0)
    for (const [k, tile] of plan.tiles.entries()) {
      expect(tile.source[along] + tile.source[span]).toBeLessThanOrEqual(long)
      if (k > 0) expect(starts[k]).toBeLessThan(starts[k - 1] + plan.tiles[k - 1].source[span])
    }
    expect(starts.at(-1)! + plan.tiles.at(-1)!.source[span]).toBe(long)
  })

  it('gives a very long scan four tiles even below half scale', () => {
    const plan = planImageTiles(1000, 40_000)
    expect(plan.tiles).toHaveLength(4)
    expect(plan.scale).toBeLessThan(0.5)
    for (const tile of plan.tiles) expect(tile.height).toBeLessThanOrEqual(1568)
  })

  it('keeps one tile when the limits allow only one', () => {
    const plan = planImageTiles(3000, 2000, { maxEdge: 1568, maxPixels: 1_150_000, maxBytes: 3_750_000, maxTiles: 1, minScale: 0.5, overlap: 0.04 })
    expect(plan.tiles).toHaveLength(1)
    expect(plan.tiles[0].width).toBe(Math.floor(3000 * plan.scale))
  })

  it.each([
    [0, 100],
    [100, -1],
    [Number.NaN, 100],
    [Number.POSITIVE_INFINITY, 100],
  ])('refuses an image of %d by %d: it has no size', (width, height) => {
    expect(() => planImageTiles(width, height)).toThrow('image has no size')
  })
})

describe('image sizes', () => {
  it('counts image tokens as pixels divided by 750, rounded up', () => {
    expect(imageTokens(1000, 750)).toBe(1000)
    expect(imageTokens(1, 1)).toBe(1)
  })

  it.each([
    ['', 0],
    ['QQ==', 1],
    ['QUI=', 2],
    ['QUJD', 3],
    ['QUJDRA==', 4],
  ])('%j decodes to %i bytes', (text, bytes) => {
    expect(base64ByteLength(text)).toBe(bytes)
  })

  it('sends an image as it is only when whole, unscaled, of an allowed type and small enough', () => {
    const whole = planImageTiles(1000, 800)
    expect(canSendImageAsIs(whole, 'image/jpeg', 3_750_000)).toBe(true)
    expect(canSendImageAsIs(whole, 'image/jpeg', 3_750_001)).toBe(false)
    expect(canSendImageAsIs(whole, 'image/tiff', 1000)).toBe(false)
    expect(canSendImageAsIs(planImageTiles(2000, 1500), 'image/png', 1000)).toBe(false)
    expect(canSendImageAsIs(planImageTiles(3000, 2000), 'image/png', 1000)).toBe(false)
  })
})

describe('assertImagesFit', () => {
  const tile = (extra: Partial<{ mediaType: string; data: string; width: number; height: number }> = {}) => ({
    mediaType: 'image/png',
    data: 'QUJD',
    width: 1568,
    height: 733,
    ...extra,
  })

  it('passes one to four tiles within every limit', () => {
    expect(() => assertImagesFit({ tiles: [tile()] })).not.toThrow()
    expect(() => assertImagesFit({ tiles: [tile(), tile(), tile(), tile()] })).not.toThrow()
  })

  it.each([
    ['no tiles', [], 'a scan goes as 1 to 4 images'],
    ['five tiles', [tile(), tile(), tile(), tile(), tile()], 'a scan goes as 1 to 4 images'],
    ['a TIFF tile', [tile({ mediaType: 'image/tiff' })], 'image type image/tiff cannot be sent'],
    ['a long side over 1568', [tile({ width: 1569, height: 10 })], 'image is larger than the provider limit'],
    ['too many pixels', [tile({ width: 1100, height: 1100 })], 'image is larger than the provider limit'],
    ['too many bytes', [tile({ data: 'A'.repeat(5_000_004) })], 'image is larger than the provider limit'],
  ])('refuses %s as a bad request', (_case, tiles, message) => {
    let thrown: unknown
    try {
      assertImagesFit({ tiles })
    } catch (error) {
      thrown = error
    }
    expect(thrown).toBeInstanceOf(AiError)
    expect(thrown).toMatchObject({ code: 'bad_request', message })
  })
})
