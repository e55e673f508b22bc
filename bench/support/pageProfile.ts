// A page's processor profile from the browser's protocol, as samples on the page's own
// clock with their stacks, a short name for each stack frame, and a click profiled until
// what it brings is painted, told by windows of time.
import type { CDPSession, Page } from 'playwright-core'
import { median } from './benchRun'
import type { Profile, ProfileNode } from './blockProfile'

export const frameName = (node: ProfileNode) => {
  const { functionName, url, lineNumber } = node.callFrame
  const file = url.split('/').at(-1) ?? ''
  return `${functionName || '(anonymous)'} ${file}:${lineNumber + 1}`
}

/** Each sample's time in the page's `performance.now()` ms, with its stack (leaf first). */
export function samplesOf(profile: Profile, pageOffsetUs: number): { at: number; ms: number; stack: ProfileNode[] }[] {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]))
  const parent = new Map<number, number>()
  for (const node of profile.nodes) for (const child of node.children ?? []) parent.set(child, node.id)
  const samples: { at: number; ms: number; stack: ProfileNode[] }[] = []
  let time = profile.startTime
  profile.samples.forEach((id, i) => {
    time += profile.timeDeltas[i]
    const stack: ProfileNode[] = []
    for (let at: number | undefined = id; at !== undefined; at = parent.get(at)) stack.push(byId.get(at)!)
    const next = profile.timeDeltas[i + 1] ?? 0
    samples.push({ at: (time - pageOffsetUs) / 1000, ms: next / 1000, stack })
  })
  return samples
}

export type Sample = ReturnType<typeof samplesOf>[number]

/** A call the page made, in ms of its `performance.now()`. */
export interface PageCall {
  /** The command for a call to the back end, else the resource's file name. */
  name: string
  toBackEnd: boolean
  sent: number
  firstByte: number
  lastByte: number
  bytes: number
}

export interface ProfiledClick {
  /** `started` at the click event, `inserted` when `ready` matched, `painted` two frames later; `panel` when asked for. */
  marks: Record<string, number>
  /** The samples from the click until painted. */
  samples: Sample[]
  /** The calls sent from the click on, in the order sent. */
  calls: PageCall[]
}

/**
 * The page's samples, on its own clock, while `run` runs, one every `intervalUs`. The
 * profile's clock is set against the page's by a function of a known name that spins from
 * a known time.
 */
export async function profileWhile(page: Page, cdp: CDPSession, intervalUs: number, run: () => Promise<unknown>): Promise<Sample[]> {
  await cdp.send('Profiler.setSamplingInterval', { interval: intervalUs })
  await cdp.send('Profiler.enable')
  await cdp.send('Profiler.start')
  const syncedAt = await page.evaluate(() => {
    const from = performance.now()
    const pageProfileSync = () => {
      while (performance.now() - from < 5);
    }
    pageProfileSync()
    return from
  })
  await run()
  const { profile } = (await cdp.send('Profiler.stop')) as unknown as { profile: Profile }
  const synced = samplesOf(profile, 0).find((sample) => sample.stack.some((node) => node.callFrame.functionName === 'pageProfileSync'))
  if (!synced) throw new Error('the profile holds no sample of the clock sync')
  return samplesOf(profile, (synced.at - syncedAt) * 1000)
}

/**
 * Profiles the page from the click that `click` makes until `ready` matches and is painted;
 * `panel` marks when that element first shows.
 */
export async function profileClick(page: Page, cdp: CDPSession, click: () => Promise<unknown>, ready: string, panel?: string): Promise<ProfiledClick> {
  await page.evaluate(
    ([ready, panel]) => {
      const marks = ((window as any).__profileMarks = {} as Record<string, number>)
      document.addEventListener('click', (event) => (marks.started = event.timeStamp), { capture: true, once: true })
      const observer = new MutationObserver(() => {
        if (panel && marks.panel === undefined && document.querySelector(panel)) marks.panel = performance.now()
        if (!document.querySelector(ready)) return
        observer.disconnect()
        marks.inserted = performance.now()
        requestAnimationFrame(() => requestAnimationFrame(() => (marks.painted = performance.now())))
      })
      observer.observe(document.body, { childList: true, subtree: true })
      performance.clearResourceTimings()
    },
    [ready, panel ?? ''] as const,
  )
  const samples = await profileWhile(page, cdp, 200, async () => {
    await click()
    await page.waitForFunction(() => (window as any).__profileMarks.painted !== undefined, undefined, { timeout: 120_000 })
  })
  const { marks, calls } = await page.evaluate(() => ({
    marks: (window as any).__profileMarks as Record<string, number>,
    calls: (performance.getEntriesByType('resource') as PerformanceResourceTiming[]).map((entry) => ({
      name: entry.name.includes('/ipc/') ? decodeURIComponent(entry.name.split('/ipc/')[1].split('?')[0]) : (entry.name.split('/').at(-1) ?? entry.name),
      toBackEnd: entry.name.includes('/ipc/'),
      sent: entry.startTime,
      firstByte: entry.responseStart,
      lastByte: entry.responseEnd,
      bytes: entry.encodedBodySize,
    })),
  }))
  return { marks, samples: samples.filter((sample) => sample.at >= marks.started && sample.at <= marks.painted), calls: calls.filter((call) => call.sent >= marks.started - 1).sort((a, b) => a.sent - b.sent) }
}

const idle = (sample: Sample) => ['(idle)', '(program)'].includes(sample.stack[0].callFrame.functionName)

/** The page thread's busy time from `from` until `to`. */
export const busyBetween = (samples: readonly Sample[], from: number, to: number) =>
  samples.filter((sample) => sample.at >= from && sample.at < to && !idle(sample)).reduce((sum, sample) => sum + sample.ms, 0)

/** For each window, its length, busy time and the functions that took most in it (with what they call). */
export function windowLines(samples: readonly Sample[], windows: readonly [name: string, from: number, to: number][], top: number): string[] {
  return windows.flatMap(([name, from, to]) => {
    const byFunction = new Map<string, number>()
    for (const sample of samples.filter((sample) => sample.at >= from && sample.at < to))
      for (const frame of new Set(sample.stack.map(frameName))) byFunction.set(frame, (byFunction.get(frame) ?? 0) + sample.ms)
    return [
      `  window ${name}: ${(to - from).toFixed(1)} ms, busy ${busyBetween(samples, from, to).toFixed(1)} ms`,
      ...[...byFunction].sort((a, b) => b[1] - a[1]).slice(0, top).map(([frame, ms]) => `    ${ms.toFixed(1)} ms ${frame}`),
    ]
  })
}

/**
 * The functions that took most in the samples, by themselves and with what they call, each
 * time shown by `show` after `indent`.
 */
export function functionLines(samples: readonly Sample[], show: (ms: number) => string, indent: string): string[] {
  const self = new Map<string, number>()
  const inclusive = new Map<string, number>()
  for (const sample of samples) {
    const own = frameName(sample.stack[0])
    self.set(own, (self.get(own) ?? 0) + sample.ms)
    for (const name of new Set(sample.stack.map(frameName))) inclusive.set(name, (inclusive.get(name) ?? 0) + sample.ms)
  }
  return [
    ...[...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([name, ms]) => `${indent}self ${show(ms)} ${name}`),
    ...[...inclusive].filter(([name]) => !name.startsWith('(')).sort((a, b) => b[1] - a[1]).slice(0, 40).map(([name, ms]) => `${indent}with callees ${show(ms)} ${name}`),
  ]
}

/** Each stage's median over the runs with every run's figure, then the profile of the median run. */
export function runLines(prefix: string, runs: readonly { total: number; stages: Record<string, number>; top: string[] }[]): string[] {
  const names = [...new Set(runs.flatMap((run) => Object.keys(run.stages)))]
  const lines = names.map((name) => {
    const values = runs.map((run) => run.stages[name]).filter((value) => value !== undefined)
    return `${prefix} ${name}: median ${median(values).toFixed(1)} (${values.map((value) => value.toFixed(1)).join(' / ')})`
  })
  const middle = [...runs].sort((a, b) => a.total - b.total)[Math.floor(runs.length / 2)]
  return [...lines, `profile of the median run (${middle.total.toFixed(0)} ms):`, ...middle.top]
}
