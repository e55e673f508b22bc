// The vector map watching itself: no map in time, a lost WebGL context that does not come
// back, a map area without size, or a map that draws nothing. Each ends in a renderer
// problem, after which the panel draws the SVG map instead.

/** What the watchdogs need of the map. */
export interface WatchedMap {
  onLoad(listener: () => void): void
  onStyle(listener: () => void): void
  onFirstIdle(listener: () => void): void
  onContextLost(listener: () => void): void
  onContextRestored(listener: () => void): void
  /** The canvas's size on screen. */
  canvasSize(): { width: number; height: number }
  resize(): void
  /** Repaints and reads the drawing buffer at the given fractions of the canvas; null without a context. */
  samplePixels(points: readonly [number, number][]): Promise<number[][] | null>
}

export interface WatchdogTimes {
  startMs: number
  lostMs: number
  recheckMs: number
}

const watchdogTimes: WatchdogTimes = { startMs: 20_000, lostMs: 4_000, recheckMs: 1_000 }

export const samplePoints: readonly [number, number][] = [
  [0.5, 0.5],
  [0.35, 0.4],
  [0.65, 0.4],
  [0.35, 0.6],
  [0.65, 0.6],
]

const sizeChecks = 10
const blankChecks = 3

export interface Watchdogs {
  stop(): void
}

export function startWatchdogs(
  map: WatchedMap,
  fail: (reason: string) => void,
  warn: (text: string) => void,
  times: WatchdogTimes = watchdogTimes,
): Watchdogs {
  const timers = new Set<ReturnType<typeof setTimeout>>()
  let stopped = false
  const later = (ms: number, run: () => void) => {
    const timer = setTimeout(() => {
      timers.delete(timer)
      if (!stopped) run()
    }, ms)
    timers.add(timer)
    return timer
  }

  let started = false
  const mark = () => (started = true)
  map.onLoad(mark)
  map.onStyle(mark)
  later(times.startMs, () => {
    if (!started) fail(`no map after ${times.startMs / 1000}s`)
  })

  let lost: ReturnType<typeof setTimeout> | null = null
  map.onContextLost(() => {
    warn('WebGL context lost')
    if (lost === null) lost = later(times.lostMs, () => fail('WebGL context lost and not restored'))
  })
  map.onContextRestored(() => {
    warn('WebGL context restored')
    if (lost === null) return
    clearTimeout(lost)
    timers.delete(lost)
    lost = null
  })

  // One count for both kinds of check: a map area that takes long to get a size leaves fewer blank checks.
  let check = 0
  const inspect = async () => {
    check += 1
    const { width, height } = map.canvasSize()
    if (width === 0 || height === 0) {
      map.resize()
      if (check < sizeChecks) later(times.recheckMs, () => void inspect())
      else fail(`the map area has no size (${width}x${height})`)
      return
    }
    const pixels = await map.samplePixels(samplePoints)
    if (stopped) return
    const blank = pixels !== null && pixels.every((pixel) => pixel.every((value) => value === 0))
    if (!blank) return
    if (check < blankChecks) later(times.recheckMs, () => void inspect())
    else fail('the map draws nothing')
  }
  map.onLoad(() => map.onFirstIdle(() => void inspect()))

  return {
    stop() {
      stopped = true
      for (const timer of timers) clearTimeout(timer)
      timers.clear()
    },
  }
}
