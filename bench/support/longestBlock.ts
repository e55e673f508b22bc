// How long the page waits for a turn while a long run goes on: a 1 ms timer ticks
// meanwhile, and the longest gap between two ticks is the longest block. The longest
// garbage-collection pause of the run is taken too, to tell the two causes apart.
import { PerformanceObserver, constants, type PerformanceEntry } from 'node:perf_hooks'
import { timed } from './benchRun'
import { placeBlocksOver, startProfile, type SeenBlock } from './blockProfile'

const gcKinds: Record<number, string> = {
  [constants.NODE_PERFORMANCE_GC_MAJOR]: 'major',
  [constants.NODE_PERFORMANCE_GC_MINOR]: 'minor',
  [constants.NODE_PERFORMANCE_GC_INCREMENTAL]: 'incremental',
  [constants.NODE_PERFORMANCE_GC_WEAKCB]: 'weak callbacks',
}

export interface Blocks {
  ms: number
  longestBlock: number
  /** The longest garbage-collection pause, and its kind. */
  longestGc: number
  longestGcKind: string
  /** How much of the longest block went to collection pauses. */
  gcInLongestBlock: number
}

/** Runs the work while a 1 ms timer ticks; gives the work's time, the longest gap between ticks and the longest collection pause. */
export async function withTicker(work: () => Promise<unknown>): Promise<Blocks> {
  const stopProfile = placeBlocksOver > 0 ? await startProfile() : undefined
  const runFrom = performance.now()
  let last = performance.now()
  let longestBlock = 0
  let longestFrom = 0
  const seen: SeenBlock[] = []
  const ticker = setInterval(() => {
    const now = performance.now()
    if (now - last > longestBlock) [longestBlock, longestFrom] = [now - last, last]
    if (stopProfile && now - last > placeBlocksOver) seen.push({ from: last, ms: now - last, pauses: [] })
    last = now
  }, 1)
  let longestGc = 0
  let longestGcKind = ''
  const pauses: SeenBlock['pauses'] = []
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries() as (PerformanceEntry & { detail?: { kind?: number } })[]) {
      const kind = gcKinds[entry.detail?.kind ?? -1] ?? 'other'
      pauses.push({ start: entry.startTime, duration: entry.duration, kind })
      if (entry.duration <= longestGc) continue
      longestGc = entry.duration
      longestGcKind = kind
    }
  })
  observer.observe({ entryTypes: ['gc'] })
  try {
    const ms = await timed(1, work)
    // Collection entries arrive a turn late.
    await new Promise((resolve) => setTimeout(resolve, 10))
    const within = (from: number, ms: number) => pauses.filter(({ start }) => start >= from && start < from + ms)
    const inBlock = within(longestFrom, longestBlock)
    if (stopProfile) {
      const place = await stopProfile()
      for (const block of seen) block.pauses = within(block.from, block.ms)
      for (const line of place(seen)) console.log(line)
      // The work's own marks, on the same clock, to tell its stages apart.
      for (const mark of performance.getEntriesByType('mark')) if (mark.startTime >= runFrom) console.log(`mark ${mark.name} at ${((mark.startTime - runFrom) / 1000).toFixed(1)} s into the run`)
    }
    return { ms, longestBlock, longestGc, longestGcKind, gcInLongestBlock: inBlock.reduce((sum, pause) => sum + pause.duration, 0) }
  } finally {
    clearInterval(ticker)
    observer.disconnect()
  }
}
