// Where the long blocks of a run go: a processor profile taken during the run, cut at
// each block the ticker saw, and told as the collection pauses inside and the
// functions of our own code that held the thread. On with BENCH_PLACE_BLOCKS=<ms>: every
// block longer than that is printed after the run; BENCH_PROFILE_OUT=<file> keeps the
// profile, BENCH_TRACE_GC=1 prints every collection.
import { writeFileSync } from 'node:fs'
import { Session } from 'node:inspector/promises'
import { setFlagsFromString } from 'node:v8'

export interface ProfileNode {
  id: number
  callFrame: { functionName: string; url: string; lineNumber: number }
  children?: number[]
}

export interface Profile {
  nodes: ProfileNode[]
  startTime: number
  samples: number[]
  timeDeltas: number[]
}

/** A block the ticker saw, in ms of `performance.now()`, and the collection pauses in it. */
export interface SeenBlock {
  from: number
  ms: number
  pauses: { start: number; duration: number; kind: string }[]
}

export const placeBlocksOver = Number(process.env.BENCH_PLACE_BLOCKS ?? 0)

/** Monotonic clock in µs, the profile's own, less `performance.now()` in µs. */
const clockOffset = () => Number(process.hrtime.bigint() / 1000n) - performance.now() * 1000

export async function startProfile(): Promise<() => Promise<(blocks: SeenBlock[]) => string[]>> {
  // Each collection, with the time since the start in ms: the work a collection does
  // between its pauses is not among the pauses the run reports.
  if (process.env.BENCH_TRACE_GC) setFlagsFromString('--trace-gc')
  const profileFrom = performance.now()
  // BENCH_PLACE_PROFILE=0 gives the blocks' times and pauses alone: a profile moves some blocks.
  if (process.env.BENCH_PLACE_PROFILE === '0') {
    const none: Profile = { nodes: [], startTime: 0, samples: [], timeDeltas: [] }
    return async () => (blocks) => blocks.map((block) => describe(none, block, 0, profileFrom))
  }
  const session = new Session()
  session.connect()
  await session.post('Profiler.enable')
  // Sampling more often than every millisecond slows the run enough to move its blocks.
  await session.post('Profiler.setSamplingInterval', { interval: 1000 })
  await session.post('Profiler.start')
  return async () => {
    const { profile } = (await session.post('Profiler.stop')) as { profile: Profile }
    session.disconnect()
    // The whole profile, for the browser's developer tools.
    if (process.env.BENCH_PROFILE_OUT) writeFileSync(process.env.BENCH_PROFILE_OUT, JSON.stringify(profile))
    const offset = clockOffset()
    return (blocks) => blocks.map((block) => describe(profile, block, offset, profileFrom))
  }
}

const own = (url: string) => url.includes('/frontend/') || url.includes('/bench/')
const frameName = ({ callFrame: { functionName, url, lineNumber } }: ProfileNode) =>
  `${functionName || '(anonymous)'} ${url.replace(/^.*\/(frontend|bench)\//, '$1/')}:${lineNumber + 1}`

function describe(profile: Profile, block: SeenBlock, offset: number, profileFrom: number): string {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]))
  const parent = new Map<number, number>()
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id)
  const from = block.from * 1000 + offset
  const to = from + block.ms * 1000
  const self = new Map<string, number>()
  const ours = new Map<string, number>()
  let at = profile.startTime
  let total = 0
  for (let i = 0; i < profile.samples.length; i++) {
    at += profile.timeDeltas[i]
    if (at < from || at > to) continue
    total++
    let node = byId.get(profile.samples[i])!
    self.set(frameName(node), (self.get(frameName(node)) ?? 0) + 1)
    // The innermost frames of our own code, two deep, say which step held the thread.
    const chain: string[] = []
    for (let id: number | undefined = node.id; id !== undefined && chain.length < 2; id = parent.get(id)) {
      node = byId.get(id)!
      if (own(node.callFrame.url)) chain.push(frameName(node))
    }
    const key = chain.join(' < ') || '(outside our code)'
    ours.set(key, (ours.get(key) ?? 0) + 1)
  }
  const top = (counts: Map<string, number>) =>
    [...counts]
      .sort((a, b) => b[1] - a[1])
      .slice(0, 4)
      .map(([name, n]) => `${Math.round((100 * n) / Math.max(total, 1))}% ${name}`)
      .join('; ')
  const gc = block.pauses.map((p) => `${p.kind} ${p.duration.toFixed(0)}`).join(', ') || 'none'
  return `block ${block.ms.toFixed(0)} ms at ${((block.from - profileFrom) / 1000).toFixed(1)} s into the run: gc [${gc}]; self: ${top(self)}; ours: ${top(ours)}`
}
