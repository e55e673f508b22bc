// Where the time goes from switching migration lines on until the flows are painted, at
// 100,000 persons: the calls to the back end after the click (sent, first byte, last
// byte), the page thread's idle time while each body arrives, and a processor profile of
// the page cut into the functions that took most (self and with what they call).
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-flows-profile.bench.ts
// (BENCH_MAP_PERSONS=<n> for another size, BENCH_MAP_RUNS=<n> for more runs).
import type { CDPSession, Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { median, runOnce } from './support/benchRun'
import type { Profile } from './support/blockProfile'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'
import { frameName, samplesOf } from './support/pageProfile'

const PERSONS = Number(process.env.BENCH_MAP_PERSONS ?? 100_000)
const RUNS = Number(process.env.BENCH_MAP_RUNS ?? 3)
const session = useSession()
const lines: string[] = []

interface Call {
  command: string
  sent: number
  firstByte: number
  lastByte: number
  bytes: number
}

async function oneRun(page: Page, cdp: CDPSession): Promise<{ total: number; stages: Record<string, number>; top: string[] }> {
  await page.evaluate(() => {
    const marks = ((window as any).__flowMarks = {} as Record<string, number>)
    document.addEventListener('click', (event) => (marks.started = event.timeStamp), { capture: true, once: true })
    const observer = new MutationObserver(() => {
      if (!document.querySelector('[data-part="map-routes"] polyline')) return
      observer.disconnect()
      marks.inserted = performance.now()
      requestAnimationFrame(() => requestAnimationFrame(() => (marks.painted = performance.now())))
    })
    observer.observe(document.body, { childList: true, subtree: true })
    performance.clearResourceTimings()
  })
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 })
  await cdp.send('Profiler.enable')
  await cdp.send('Profiler.start')
  // The profile's clock against the page's: a function of a known name spins from a known time.
  const syncedAt = await page.evaluate(() => {
    const from = performance.now()
    const flowProfileSync = () => {
      while (performance.now() - from < 5);
    }
    flowProfileSync()
    return from
  })
  await page.getByRole('switch', { name: 'Migratielijnen' }).click()
  await page.waitForFunction(() => (window as any).__flowMarks.painted !== undefined, undefined, { timeout: 120_000 })
  const { profile } = (await cdp.send('Profiler.stop')) as unknown as { profile: Profile }
  const { marks, calls } = await page.evaluate(() => ({
    marks: (window as any).__flowMarks as Record<string, number>,
    calls: (performance.getEntriesByType('resource') as PerformanceResourceTiming[])
      .filter((entry) => entry.name.includes('/ipc/'))
      .map((entry) => ({
        command: decodeURIComponent(entry.name.split('/ipc/')[1].split('?')[0]),
        sent: entry.startTime,
        firstByte: entry.responseStart,
        lastByte: entry.responseEnd,
        bytes: entry.encodedBodySize,
      })) as Call[],
  }))
  const synced = samplesOf(profile, 0).find((sample) => sample.stack.some((node) => node.callFrame.functionName === 'flowProfileSync'))
  if (!synced) throw new Error('the profile holds no sample of the clock sync')
  const offsetUs = (synced.at - syncedAt) * 1000
  const samples = samplesOf(profile, offsetUs).filter((sample) => sample.at >= marks.started && sample.at <= marks.painted)
  const stages: Record<string, number> = { total: marks.painted - marks.started, inserted: marks.inserted - marks.started }
  for (const call of calls.filter((call) => call.sent >= marks.started - 1)) {
    const name = call.command
    stages[`${name} sent`] = call.sent - marks.started
    stages[`${name} first byte`] = call.firstByte - marks.started
    stages[`${name} last byte`] = call.lastByte - marks.started
    stages[`${name} MB`] = call.bytes / 1e6
    // The page thread's busy time while the body came in.
    stages[`${name} busy while body`] = samples
      .filter((sample) => sample.at >= call.firstByte && sample.at < call.lastByte && !['(idle)', '(program)'].includes(sample.stack[0].callFrame.functionName))
      .reduce((sum, sample) => sum + sample.ms, 0)
  }
  const self = new Map<string, number>()
  const inclusive = new Map<string, number>()
  for (const sample of samples) {
    self.set(frameName(sample.stack[0]), (self.get(frameName(sample.stack[0])) ?? 0) + sample.ms)
    for (const name of new Set(sample.stack.map(frameName))) inclusive.set(name, (inclusive.get(name) ?? 0) + sample.ms)
  }
  // The page's work between the stages: after the tracks' body, after the names, after the lines are in.
  const tracksEnd = calls.find((call) => call.command === 'migration_tracks')?.lastByte ?? marks.started
  const namesEnd = calls.filter((call) => call.command === 'query' && call.sent >= tracksEnd).at(-1)?.lastByte ?? tracksEnd
  const windows: [string, number, number][] = [
    ['before the tracks body ends', marks.started, tracksEnd],
    ['tracks body end to last names answer', tracksEnd, namesEnd],
    ['names to lines inserted', namesEnd, marks.inserted],
    ['inserted to painted', marks.inserted, marks.painted],
  ]
  const windowLines = windows.flatMap(([name, from, to]) => {
    const inside = samples.filter((sample) => sample.at >= from && sample.at < to)
    const byFunction = new Map<string, number>()
    for (const sample of inside) for (const frame of new Set(sample.stack.map(frameName))) byFunction.set(frame, (byFunction.get(frame) ?? 0) + sample.ms)
    return [
      `  window ${name}: ${(to - from).toFixed(1)} ms`,
      ...[...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 30).map(([frame, ms]) => `    ${ms.toFixed(1)} ms ${frame}`),
    ]
  })
  const top = [
    ...windowLines,
    ...[...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([name, ms]) => `  self ${ms.toFixed(1)} ms ${name}`),
    ...[...inclusive].filter(([name]) => !name.startsWith('(')).sort((a, b) => b[1] - a[1]).slice(0, 40).map(([name, ms]) => `  with callees ${ms.toFixed(1)} ms ${name}`),
  ]
  return { total: stages.total, stages, top }
}

describe('map flows profile', () => {
  bench(
    'map-flows-profile',
    async () => {
      const path = await mapTreeOnDisk(session.backend, PERSONS)
      const runs: Awaited<ReturnType<typeof oneRun>>[] = []
      for (let run = 0; run < RUNS; run++) {
        const { context, page } = await openViewMenuOnMapTree(session, path)
        await page.getByRole('menuitem', { name: /^Kaart/ }).click()
        try {
          await page.waitForFunction(() => document.querySelector('[data-part="map-markers"] > g') !== null, undefined, { timeout: 120_000, polling: 100 })
        } catch (error) {
          await page.screenshot({ path: '/tmp/flows9-fail.png' })
          console.log((await page.content()).slice(0, 3000))
          throw error
        }
        const cdp = await context.newCDPSession(page)
        runs.push(await oneRun(page, cdp))
        await context.close()
      }
      const names = [...new Set(runs.flatMap((run) => Object.keys(run.stages)))]
      for (const name of names) {
        const values = runs.map((run) => run.stages[name]).filter((value) => value !== undefined)
        lines.push(`flows-${PERSONS} ${name}: median ${median(values).toFixed(1)} (${values.map((value) => value.toFixed(1)).join(' / ')})`)
      }
      const middle = runs.indexOf([...runs].sort((a, b) => a.total - b.total)[Math.floor(runs.length / 2)])
      lines.push(`profile of the median run (${runs[middle].total.toFixed(0)} ms):`, ...runs[middle].top)
    },
    runOnce(lines),
  )
})
