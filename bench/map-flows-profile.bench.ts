// Where the time goes from switching migration lines on until the flows are painted, at
// 100,000 persons: the calls to the back end after the click (sent, first byte, last
// byte), the page thread's idle time while each body arrives, and a processor profile of
// the page cut into the functions that took most (self and with what they call).
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-flows-profile.bench.ts
// (BENCH_MAP_PERSONS=<n> for another size, BENCH_MAP_RUNS=<n> for more runs).
import type { CDPSession, Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { runOnce } from './support/benchRun'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'
import { busyBetween, functionLines, profileClick, runLines, windowLines } from './support/pageProfile'

const PERSONS = Number(process.env.BENCH_MAP_PERSONS ?? 100_000)
const RUNS = Number(process.env.BENCH_MAP_RUNS ?? 3)
const session = useSession()
const lines: string[] = []

async function oneRun(page: Page, cdp: CDPSession): Promise<{ total: number; stages: Record<string, number>; top: string[] }> {
  const click = () => page.getByRole('switch', { name: 'Migratielijnen' }).click()
  const profiled = await profileClick(page, cdp, click, '[data-part="map-routes"] polyline')
  const { marks, samples } = profiled
  const calls = profiled.calls.filter((call) => call.toBackEnd)
  const stages: Record<string, number> = { total: marks.painted - marks.started, inserted: marks.inserted - marks.started }
  for (const call of calls) {
    const name = call.name
    stages[`${name} sent`] = call.sent - marks.started
    stages[`${name} first byte`] = call.firstByte - marks.started
    stages[`${name} last byte`] = call.lastByte - marks.started
    stages[`${name} MB`] = call.bytes / 1e6
    // The page thread's busy time while the body came in.
    stages[`${name} busy while body`] = busyBetween(samples, call.firstByte, call.lastByte)
  }
  // The page's work between the stages: after the tracks' body, after the names, after the lines are in.
  const tracksEnd = calls.find((call) => call.name === 'migration_tracks')?.lastByte ?? marks.started
  const namesEnd = calls.filter((call) => call.name === 'query' && call.sent >= tracksEnd).at(-1)?.lastByte ?? tracksEnd
  const top = [
    ...windowLines(
      samples,
      [
        ['before the tracks body ends', marks.started, tracksEnd],
        ['tracks body end to last names answer', tracksEnd, namesEnd],
        ['names to lines inserted', namesEnd, marks.inserted],
        ['inserted to painted', marks.inserted, marks.painted],
      ],
      30,
    ),
    ...functionLines(samples, (ms) => `${ms.toFixed(1)} ms`, '  '),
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
        await page.waitForFunction(() => document.querySelector('[data-part="map-markers"] > g') !== null, undefined, { timeout: 120_000, polling: 100 })
        const cdp = await context.newCDPSession(page)
        runs.push(await oneRun(page, cdp))
        await context.close()
      }
      lines.push(...runLines(`flows-${PERSONS}`, runs))
    },
    runOnce(lines),
  )
})
