// How fast the map panel is on a large tree, in Chromium against serve mode: the first
// paint of the places, the flows once migration lines are switched on, and one step of
// the time slider. Trees of 10,000 and 100,000 persons on 2,000 and 20,000 placed
// places; each person is born, lives and dies at three of them, so every tree has more
// than 5000 moves and the lines are flows.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-view.bench.ts
// (needs build/verdalin with the current front end: npx vite build && cmake --build build).
// Prints "map-first-paint-<size>: N ms", "map-flows-<size>: N ms" and
// "map-slider-step-<size>: N ms" (medians).
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { serveTransport, setTransport } from '@/shell/platform/channel'
import { insertStatement } from '@/tree/statements'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { openMainPage } from '../tests/e2e/support/page'
import { openTreeFromStart } from '../tests/e2e/support/personTree'
import { useSession } from '../tests/e2e/support/session'
import { loopbackFetch } from '../tests/support/loopbackFetch'
import { emptyBenchTree, insertInBatches, personIdOf } from './personTrees'
import { median, runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const SLIDER_STEPS = 30
const session = useSession()
const lines: string[] = []
const now = '2026-01-01T00:00:00.000Z'

async function mapTreeOnDisk(persons: number): Promise<string> {
  setTransport(serveTransport({ base: session.backend.base, token: session.backend.token }, loopbackFetch as typeof fetch))
  setActivePinia(createPinia())
  const folder = scratchFolder(session.backend.home)
  const db = await emptyBenchTree(session.backend.home, 'Kaart.verdalin', folder)
  const places = persons / 5
  const stamps = { created_at: now, updated_at: now }
  await insertInBatches(db, function* () {
    // Places spread over Western Europe and the east of North America.
    for (let i = 0; i < places; i++) {
      const america = i % 10 === 0
      const lat = america ? 38 + ((i * 37) % 1000) / 100 : 43 + ((i * 53) % 1400) / 100
      const lon = america ? -80 + ((i * 71) % 1200) / 100 : -4 + ((i * 97) % 2000) / 100
      yield insertStatement('places', { id: `pl${i}`, name: `Plaats ${i}`, latitude: lat, longitude: lon })
    }
    for (let i = 0; i < persons; i++) {
      const id = personIdOf(i)
      const born = 1700 + ((i * 7919) % 300)
      yield insertStatement('persons', { id, living: 0, ...stamps })
      yield insertStatement('names', { id: `n${i}`, person_id: id, given: `Jan${i}`, surname: `Vries${i % 977}`, is_primary: 1 })
      const stops: [string, string, number][] = [
        ['BIRT', `pl${i % places}`, born],
        ['RESI', `pl${(i * 7 + 3) % places}`, born + 25],
        ['DEAT', `pl${(i * 13 + 5) % places}`, born + 70],
      ]
      for (const [type, placeId, year] of stops) {
        yield insertStatement('facts', { id: `f${type}${i}`, owner_type: 'person', owner_id: id, type, date_kind: 'exact', date1: String(year), place_id: placeId, ...stamps })
      }
    }
  })
  await treeHost.close(db)
  return join(folder, 'Kaart.verdalin')
}

/** Time from the promise's start until the selector's element is there and painted. */
async function paintedAfter(page: Page, selector: string, start: () => Promise<unknown>): Promise<number> {
  await page.evaluate((selector) => {
    const marks = ((window as any).__mapMarks = { started: performance.now() } as Record<string, number>)
    const observer = new MutationObserver(() => {
      if (!document.querySelector(selector)) return
      observer.disconnect()
      requestAnimationFrame(() => requestAnimationFrame(() => (marks.painted = performance.now())))
    })
    observer.observe(document.body, { childList: true, subtree: true })
  }, selector)
  await start()
  await page.waitForFunction(() => (window as any).__mapMarks.painted !== undefined, undefined, { timeout: 120_000 })
  return page.evaluate(() => (window as any).__mapMarks.painted - (window as any).__mapMarks.started)
}

/** Median time of one slider step: the input, the panel's update and the layout of the map. */
function sliderStep(page: Page): Promise<number> {
  return page.evaluate(async (steps) => {
    const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
    const macrotask = () => new Promise<void>((resolve) => {
      const channel = new MessageChannel()
      channel.port1.onmessage = () => resolve()
      channel.port2.postMessage(null)
    })
    const first = Number(input.min)
    const last = Number(input.max)
    const times: number[] = []
    for (let i = 0; i < steps; i++) {
      const started = performance.now()
      input.value = String(first + Math.round(((last - first) * (i + 1)) / (steps + 1)))
      input.dispatchEvent(new Event('input'))
      await macrotask()
      document.querySelector('[data-part="map-svg"]')!.getBoundingClientRect()
      times.push(performance.now() - started)
      await new Promise((resolve) => requestAnimationFrame(resolve))
    }
    return times.sort((a, b) => a - b)[Math.floor(times.length / 2)]
  }, SLIDER_STEPS)
}

async function measure(path: string): Promise<{ paint: number; flows: number; step: number }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await openTreeFromStart(page, session.backend, path)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select(null))
  await page.getByRole('button', { name: 'Beeld', exact: true }).click()
  const paint = await paintedAfter(page, '[data-part="map-markers"] > g', () => page.getByRole('menuitem', { name: /^Kaart/ }).click())
  const flows = await paintedAfter(page, '[data-part="map-routes"] polyline', () => page.getByRole('switch', { name: 'Migratielijnen' }).click())
  await page.locator('[data-part="time-slider"]').waitFor()
  const step = await sliderStep(page)
  await context.close()
  return { paint, flows, step }
}

describe('map view', () => {
  bench(
    'map-view',
    async () => {
      for (const persons of SIZES) {
        const path = await mapTreeOnDisk(persons)
        const runs: { paint: number; flows: number; step: number }[] = []
        for (let run = 0; run < RUNS; run++) runs.push(await measure(path))
        lines.push(`map-first-paint-${persons}: ${Math.round(median(runs.map((r) => r.paint)))} ms`)
        lines.push(`map-flows-${persons}: ${Math.round(median(runs.map((r) => r.flows)))} ms`)
        lines.push(`map-slider-step-${persons}: ${median(runs.map((r) => r.step)).toFixed(1)} ms`)
      }
    },
    runOnce(lines),
  )
})
