// Where the time goes from the click on the map's menu item until its markers are painted,
// at 100,000 persons: the calls to the back end after the click (sent, first byte, last
// byte, size), when the panel's code came, when the markers were inserted, and a processor
// profile of the page cut into the stretches between them, each with the functions that
// took most.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-paint-profile.bench.ts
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

interface Entry {
  name: string
  sent: number
  firstByte: number
  lastByte: number
  bytes: number
}

async function oneRun(page: Page, cdp: CDPSession): Promise<{ total: number; stages: Record<string, number>; top: string[] }> {
  await page.evaluate(() => {
    const marks = ((window as any).__paintMarks = {} as Record<string, number>)
    document.addEventListener('click', (event) => (marks.started = event.timeStamp), { capture: true, once: true })
    const observer = new MutationObserver(() => {
      if (marks.panel === undefined && document.querySelector('[data-panel="map"]')) marks.panel = performance.now()
      if (!document.querySelector('[data-part="map-markers"] > g')) return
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
    const paintProfileSync = () => {
      while (performance.now() - from < 5);
    }
    paintProfileSync()
    return from
  })
  await page.getByRole('menuitem', { name: /^Kaart/ }).click()
  await page.waitForFunction(() => (window as any).__paintMarks.painted !== undefined, undefined, { timeout: 120_000 })
  const { profile } = (await cdp.send('Profiler.stop')) as unknown as { profile: Profile }
  const { marks, entries } = await page.evaluate(() => ({
    marks: (window as any).__paintMarks as Record<string, number>,
    entries: (performance.getEntriesByType('resource') as PerformanceResourceTiming[]).map((entry) => ({
      name: entry.name.includes('/ipc/') ? decodeURIComponent(entry.name.split('/ipc/')[1].split('?')[0]) : (entry.name.split('/').at(-1) ?? entry.name),
      sent: entry.startTime,
      firstByte: entry.responseStart,
      lastByte: entry.responseEnd,
      bytes: entry.encodedBodySize,
    })) as Entry[],
  }))
  const synced = samplesOf(profile, 0).find((sample) => sample.stack.some((node) => node.callFrame.functionName === 'paintProfileSync'))
  if (!synced) throw new Error('the profile holds no sample of the clock sync')
  const offsetUs = (synced.at - syncedAt) * 1000
  const samples = samplesOf(profile, offsetUs).filter((sample) => sample.at >= marks.started && sample.at <= marks.painted)
  const stages: Record<string, number> = {
    total: marks.painted - marks.started,
    panel: marks.panel - marks.started,
    inserted: marks.inserted - marks.started,
  }
  // Calls of the same name are told apart by their order.
  const seen = new Map<string, number>()
  const after = entries.filter((entry) => entry.sent >= marks.started - 1).sort((a, b) => a.sent - b.sent)
  for (const entry of after) {
    const nth = (seen.get(entry.name) ?? 0) + 1
    seen.set(entry.name, nth)
    const name = `${entry.name}#${nth}`
    stages[`${name} sent`] = entry.sent - marks.started
    stages[`${name} last byte`] = entry.lastByte - marks.started
    stages[`${name} waited`] = entry.firstByte - entry.sent
    stages[`${name} kB`] = entry.bytes / 1e3
  }
  const lastAnswer = Math.max(marks.started, ...after.filter((entry) => entry.lastByte <= marks.inserted).map((entry) => entry.lastByte))
  const windows: [string, number, number][] = [
    ['click to panel', marks.started, marks.panel],
    ['panel to last answer', marks.panel, lastAnswer],
    ['last answer to markers inserted', lastAnswer, marks.inserted],
    ['inserted to painted', marks.inserted, marks.painted],
  ]
  const top = windows.flatMap(([name, from, to]) => {
    const inside = samples.filter((sample) => sample.at >= from && sample.at < to)
    const busy = inside.filter((sample) => sample.stack[0].callFrame.functionName !== '(idle)').reduce((sum, sample) => sum + sample.ms, 0)
    const byFunction = new Map<string, number>()
    for (const sample of inside) for (const frame of new Set(sample.stack.map(frameName))) byFunction.set(frame, (byFunction.get(frame) ?? 0) + sample.ms)
    return [
      `  window ${name}: ${(to - from).toFixed(1)} ms, busy ${busy.toFixed(1)} ms`,
      ...[...byFunction].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([frame, ms]) => `    ${ms.toFixed(1)} ms ${frame}`),
    ]
  })
  return { total: stages.total, stages, top }
}

describe('map paint profile', () => {
  bench(
    'map-paint-profile',
    async () => {
      const path = await mapTreeOnDisk(session.backend, PERSONS)
      const runs: Awaited<ReturnType<typeof oneRun>>[] = []
      for (let run = 0; run < RUNS; run++) {
        const { context, page } = await openViewMenuOnMapTree(session, path)
        const cdp = await context.newCDPSession(page)
        runs.push(await oneRun(page, cdp))
        await context.close()
      }
      const names = [...new Set(runs.flatMap((run) => Object.keys(run.stages)))]
      for (const name of names) {
        const values = runs.map((run) => run.stages[name]).filter((value) => value !== undefined)
        lines.push(`paint-${PERSONS} ${name}: median ${median(values).toFixed(1)} (${values.map((value) => value.toFixed(1)).join(' / ')})`)
      }
      const middle = runs.indexOf([...runs].sort((a, b) => a.total - b.total)[Math.floor(runs.length / 2)])
      lines.push(`profile of the median run (${runs[middle].total.toFixed(0)} ms):`, ...runs[middle].top)
    },
    runOnce(lines),
  )
})
