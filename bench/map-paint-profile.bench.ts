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
import { runOnce } from './support/benchRun'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'
import { profileClick, runLines, windowLines } from './support/pageProfile'

const PERSONS = Number(process.env.BENCH_MAP_PERSONS ?? 100_000)
const RUNS = Number(process.env.BENCH_MAP_RUNS ?? 3)
const session = useSession()
const lines: string[] = []

async function oneRun(page: Page, cdp: CDPSession): Promise<{ total: number; stages: Record<string, number>; top: string[] }> {
  const click = () => page.getByRole('menuitem', { name: /^Kaart/ }).click()
  const { marks, samples, calls } = await profileClick(page, cdp, click, '[data-part="map-markers"] > g', '[data-panel="map"]')
  const stages: Record<string, number> = {
    total: marks.painted - marks.started,
    panel: marks.panel - marks.started,
    inserted: marks.inserted - marks.started,
  }
  // Calls of the same name are told apart by their order.
  const seen = new Map<string, number>()
  for (const call of calls) {
    const nth = (seen.get(call.name) ?? 0) + 1
    seen.set(call.name, nth)
    const name = `${call.name}#${nth}`
    stages[`${name} sent`] = call.sent - marks.started
    stages[`${name} last byte`] = call.lastByte - marks.started
    stages[`${name} waited`] = call.firstByte - call.sent
    stages[`${name} kB`] = call.bytes / 1e3
  }
  const lastAnswer = Math.max(marks.started, ...calls.filter((call) => call.lastByte <= marks.inserted).map((call) => call.lastByte))
  const top = windowLines(
    samples,
    [
      ['click to panel', marks.started, marks.panel],
      ['panel to last answer', marks.panel, lastAnswer],
      ['last answer to markers inserted', lastAnswer, marks.inserted],
      ['inserted to painted', marks.inserted, marks.painted],
    ],
    25,
  )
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
      lines.push(...runLines(`paint-${PERSONS}`, runs))
    },
    runOnce(lines),
  )
})
