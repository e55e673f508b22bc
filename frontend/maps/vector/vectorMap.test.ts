import { afterEach, describe, expect, it, vi } from 'vitest'
import { ancestorCut, earthBands, pyramidLevel, pyramidWidths } from './earthGeometry'
import { overviewCenter, shouldSpin } from './globe'
import { createMapLog, messageOf } from './mapLog'
import { sharpness, sharpZoomLimit } from './sharpness'
import { keepSkyWhereSeen } from './skyPass'
import { parseTileAddress } from './tileAddress'
import { startWatchdogs, type WatchedMap } from './watchdogs'

describe('tile addresses', () => {
  it.each([
    ['earth://0/0/0', 'earth', { z: 0, x: 0, y: 0 }],
    ['earth://3/7/7', 'earth', { z: 3, x: 7, y: 7 }],
    ['earth://3/8/7', 'earth', null],
    ['earth://3/7/8', 'earth', null],
    ['detail://14/8411/5384', 'detail', { z: 14, x: 8411, y: 5384 }],
    ['detail://14/8411/5384', 'online', null],
    ['earth://3/1/1/extra', 'earth', null],
    ['earth://a/1/1', 'earth', null],
  ])('%s as %s', (url, protocol, tile) => {
    expect(parseTileAddress(url, protocol)).toEqual(tile)
  })
})

describe('sharpness', () => {
  it.each([
    [[5, 52], true, 8],
    [[-25, 34], true, 8],
    [[45, 72], true, 8],
    [[-25.1, 52], true, 6],
    [[5, 72.1], true, 6],
    [[-74, 40], true, 6],
    [[5, 52], false, 4],
  ] as const)('the limit at %j with the earth file %s is %i', (center, file, limit) => {
    expect(sharpZoomLimit([center[0], center[1]], file)).toBe(limit)
  })

  it.each([
    // covered, online, zoom, limit → blurry, detail, online
    [true, false, 7, 8, { blurry: false, detail: true, online: false }],
    [false, false, 9, 8, { blurry: true, detail: false, online: false }],
    [false, false, 8, 8, { blurry: false, detail: false, online: false }],
    [false, true, 9, 8, { blurry: false, detail: false, online: true }],
    [false, true, 5.9, 8, { blurry: false, detail: false, online: false }],
    [true, true, 6, 8, { blurry: false, detail: true, online: false }],
    [true, false, 5.9, 8, { blurry: false, detail: false, online: false }],
  ])('covered %s, online %s, zoom %d, limit %d', (covered, online, zoom, limit, expected) => {
    expect(sharpness(covered, online, zoom, limit)).toEqual(expected)
  })
})

describe('the sky pass', () => {
  const frame = (projectionTransition: number, pitch: number) => ({ data: { projectionTransition }, projectedCamera: { pitch } })

  it.each([
    // projection transition, pitch → drawn
    [0, 0, false],
    [0, 60, false],
    [0, 60.5, true],
    [0.01, 0, true],
    [1, 0, true],
  ])('with the projection %d of the way to the globe at pitch %d the sky is drawn: %s', (transition, pitch, drawn) => {
    const sky = vi.fn()
    const painter = { drawFunctions: { sky } }
    keepSkyWhereSeen(painter)
    painter.drawFunctions.sky('mesh', frame(transition, pitch))
    expect(sky).toHaveBeenCalledTimes(drawn ? 1 : 0)
    if (drawn) expect(sky).toHaveBeenCalledWith('mesh', frame(transition, pitch))
  })

  it('keeps the other passes and leaves the table the library shares between its maps alone, and a painter without the hook', () => {
    const shared = { sky: vi.fn(), fill: vi.fn() }
    const painter = { drawFunctions: shared }
    keepSkyWhereSeen(painter)
    expect(painter.drawFunctions).not.toBe(shared)
    expect(painter.drawFunctions.fill).toBe(shared.fill)
    shared.sky('mesh', frame(0, 0))
    expect(shared.sky).toHaveBeenCalledTimes(1)
    const without = { drawFunctions: {} } as never
    expect(() => keepSkyWhereSeen(without)).not.toThrow()
    expect(() => keepSkyWhereSeen(undefined)).not.toThrow()
  })
})

describe('earth geometry', () => {
  it('cuts the square of a tile from its ancestor', () => {
    expect(ancestorCut(5, 6, 1, 256)).toEqual({ sx: 128, sy: 0, size: 128 })
    expect(ancestorCut(5, 6, 2, 256)).toEqual({ sx: 64, sy: 128, size: 64 })
    expect(ancestorCut(5, 6, 0, 256)).toEqual({ sx: 0, sy: 0, size: 256 })
  })

  it('maps a tile row to the latitudes of the image, the equator in the middle', () => {
    const bands = earthBands(1, 0, 256, 8, 1000)
    expect(bands).toHaveLength(32)
    expect(bands[0].sy).toBeCloseTo(((90 - 85.0511) / 180) * 1000, 1)
    const last = bands[bands.length - 1]
    expect(last.sy + last.sh).toBeCloseTo(500, 6)
    // Mercator stretches the north: a band at the top covers fewer image rows than one at the equator.
    expect(bands[0].sh).toBeLessThan(last.sh)
    expect(bands.every((band, i) => band.dy === i * 8 && band.dh === 8)).toBe(true)
  })

  it('gives a band at least half an image row and keeps it inside the image', () => {
    const bands = earthBands(8, 100, 256, 8, 512)
    expect(bands.every((band) => band.sh >= 0.5 && band.sy >= 0 && band.sy <= 512)).toBe(true)
  })

  it('halves the image while half is still 256 wide, and picks the smallest level that suffices', () => {
    const widths = pyramidWidths(4096)
    expect(widths).toEqual([4096, 2048, 1024, 512, 256])
    expect(pyramidWidths(511)).toEqual([511])
    expect(pyramidWidths(512)).toEqual([512, 256])
    expect(pyramidWidths(1023)).toEqual([1023, 512, 256])
    expect(pyramidLevel(widths, 0, 256)).toBe(4)
    expect(pyramidLevel(widths, 1, 256)).toBe(3)
    expect(pyramidLevel(widths, 3, 256)).toBe(1)
    expect(pyramidLevel(widths, 3, 512)).toBe(0)
    expect(pyramidLevel(widths, 6, 256)).toBe(0)
  })
})

describe('the globe', () => {
  it('centres on the mean of the places, the latitude within ±50', () => {
    expect(overviewCenter([])).toEqual([10, 30])
    expect(overviewCenter([{ lon: 0, lat: 70 }, { lon: 10, lat: 80 }])).toEqual([5, 50])
    expect(overviewCenter([{ lon: -60, lat: -10 }, { lon: 0, lat: -20 }])).toEqual([-30, -15])
  })

  const still = { globe: true, reducedMotion: false, moving: false, zoom: 2.5, msSinceInput: 8000 }
  it.each([
    [still, true],
    [{ ...still, zoom: 2.51 }, false],
    [{ ...still, msSinceInput: 7999 }, false],
    [{ ...still, globe: false }, false],
    [{ ...still, reducedMotion: true }, false],
    [{ ...still, moving: true }, false],
  ])('spins when %j: %s', (state, spins) => {
    expect(shouldSpin(state)).toBe(spins)
  })
})

describe('the map log', () => {
  it('writes each text once with the prefix, cut to 400 characters, at most 25 texts', () => {
    const lines: string[] = []
    const log = createMapLog((level, line) => lines.push(`${level} ${line}`))
    log.error('WebGL map failed')
    log.error('WebGL map failed')
    log.warn('x'.repeat(500))
    log.warn('x'.repeat(450))
    expect(lines).toEqual(['error map: WebGL map failed', `warn map: ${'x'.repeat(400)}`])
    for (let i = 0; i < 30; i++) log.error(`text ${i}`)
    expect(lines).toHaveLength(25)
    expect(messageOf(new Error('y'.repeat(401)))).toHaveLength(400)
  })
})

type Listener = () => void

function fakeMap(size = { width: 800, height: 600 }) {
  const listeners: Record<string, Listener[]> = {}
  const on = (name: string) => (listener: Listener) => (listeners[name] ??= []).push(listener)
  const frames: (number[][] | null)[] = []
  const map: WatchedMap & { fire(name: string): void; size: typeof size; frames: typeof frames; resized: number } = {
    size,
    frames,
    resized: 0,
    onLoad: on('load'),
    onStyle: on('style'),
    onFirstIdle: on('idle'),
    onContextLost: on('lost'),
    onContextRestored: on('restored'),
    canvasSize: () => map.size,
    resize: () => void (map.resized += 1),
    samplePixels: async (points) => (frames.length > 0 ? frames.shift()! : points.map(() => [0, 0, 0, 0])),
    fire(name) {
      const fired = listeners[name] ?? []
      if (name === 'idle') listeners.idle = []
      for (const listener of fired) listener()
    },
  }
  return map
}

const blank = [0, 0, 0, 0]
const drawn = [[10, 20, 30, 255], blank, blank, blank, blank]

describe('the watchdogs', () => {
  afterEach(() => vi.useRealTimers())
  const times = { startMs: 20_000, lostMs: 4_000, recheckMs: 1_000 }

  function watch(map: ReturnType<typeof fakeMap>) {
    const failures: string[] = []
    const warnings: string[] = []
    const dogs = startWatchdogs(map, (reason) => failures.push(reason), (text) => warnings.push(text), times)
    return { failures, warnings, dogs }
  }

  it('fails without a load or a style after 20 s, and not once either came', async () => {
    vi.useFakeTimers()
    const idle = fakeMap()
    const { failures } = watch(idle)
    await vi.advanceTimersByTimeAsync(19_999)
    expect(failures).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(failures).toEqual(['no map after 20s'])

    const styled = fakeMap()
    const second = watch(styled)
    styled.fire('style')
    await vi.advanceTimersByTimeAsync(30_000)
    expect(second.failures).toEqual([])
  })

  it('fails when a lost context is not restored within 4 s, and not when it is', async () => {
    vi.useFakeTimers()
    const map = fakeMap()
    const { failures, warnings } = watch(map)
    map.fire('load')
    map.fire('lost')
    await vi.advanceTimersByTimeAsync(3_000)
    map.fire('restored')
    await vi.advanceTimersByTimeAsync(10_000)
    expect(failures).toEqual([])
    expect(warnings).toEqual(['WebGL context lost', 'WebGL context restored'])
    map.fire('lost')
    await vi.advanceTimersByTimeAsync(4_000)
    expect(failures).toEqual(['WebGL context lost and not restored'])
  })

  it.each([
    ['blank three times', [null, null, null].map(() => [blank, blank, blank, blank, blank]), ['the map draws nothing']],
    ['blank twice, then drawn', [[blank, blank, blank, blank, blank], [blank, blank, blank, blank, blank], drawn], []],
    ['drawn at once', [drawn], []],
    ['without a context', [null], []],
  ])('a map %s', async (_name, frames, expected) => {
    vi.useFakeTimers()
    const map = fakeMap()
    map.frames.push(...(frames as (number[][] | null)[]))
    const { failures } = watch(map)
    map.fire('load')
    map.fire('idle')
    await vi.advanceTimersByTimeAsync(10_000)
    expect(failures).toEqual(expected)
    expect(map.frames).toEqual([])
  })

  it('fails at the tenth check when the map area never gets a size, resizing each time', async () => {
    vi.useFakeTimers()
    const map = fakeMap({ width: 0, height: 300 })
    const { failures } = watch(map)
    map.fire('load')
    map.fire('idle')
    await vi.advanceTimersByTimeAsync(8_999)
    expect(failures).toEqual([])
    await vi.advanceTimersByTimeAsync(1)
    expect(failures).toEqual(['the map area has no size (0x300)'])
    expect(map.resized).toBe(10)
  })

  it('counts size checks against the blank checks', async () => {
    vi.useFakeTimers()
    const map = fakeMap({ width: 0, height: 0 })
    const { failures } = watch(map)
    map.fire('load')
    map.fire('idle')
    await vi.advanceTimersByTimeAsync(1_000)
    map.size = { width: 800, height: 600 }
    // Check 3 is the first with a size, and blank: no further check.
    await vi.advanceTimersByTimeAsync(1_000)
    expect(failures).toEqual(['the map draws nothing'])
  })

  it('does nothing after stop', async () => {
    vi.useFakeTimers()
    const map = fakeMap()
    const { failures, dogs } = watch(map)
    dogs.stop()
    await vi.advanceTimersByTimeAsync(30_000)
    expect(failures).toEqual([])
  })
})
