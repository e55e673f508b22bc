// How long the person list takes, once its panel is there, to paint its first page of
// rows, in Chromium against serve mode, on trees of 10,000 and 100,000 persons opened
// from the start screen (the list then starts empty and reads its count and first page).
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/person-list-panel-paint.bench.ts
// (needs build/verdalin with the current front end: make build-test; for the figures that count,
// the release build: make build, then VERDALIN_BINARY=$PWD/build-release/verdalin).
// Prints "person-list-panel-paint-<size>: N ms" (the median of 5 openings).
import { bench, describe } from 'vitest'
import { openMainPage } from '../tests/e2e/support/page'
import { openTreeFromStart, personTreeOnDisk } from '../tests/e2e/support/personTree'
import { useSession } from '../tests/e2e/support/session'
import { median, runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5
const session = useSession()
const lines: string[] = []

/** Opens the tree in a fresh profile; answers the time from the panel's mounting to its first row painted. */
async function openingPaint(path: string): Promise<number> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  // Watches from before the tree opens: the panel's element, then its first loaded row.
  await page.evaluate(() => {
    const marks = ((window as any).__personListMarks = {} as Record<string, number>)
    const observer = new MutationObserver(() => {
      if (marks.panel === undefined && document.querySelector('[data-testid=person-list]')) marks.panel = performance.now()
      if (marks.panel !== undefined && document.querySelector('[data-testid=person-rows] [data-person-id]')) {
        observer.disconnect()
        requestAnimationFrame(() => requestAnimationFrame(() => (marks.painted = performance.now())))
      }
    })
    observer.observe(document.body, { childList: true, subtree: true })
  })
  await openTreeFromStart(page, session.backend, path)
  const marks = await page.waitForFunction(() => {
    const marks = (window as any).__personListMarks as Record<string, number>
    return marks.painted !== undefined && marks
  }, undefined, { timeout: 60_000 })
  const { panel, painted } = (await marks.jsonValue()) as Record<string, number>
  await context.close()
  return painted! - panel!
}

describe('person list first page', () => {
  bench(
    'person-list-panel-paint',
    async () => {
      for (const size of SIZES) {
        const path = await personTreeOnDisk(session.backend, size)
        const times: number[] = []
        for (let run = 0; run < RUNS; run++) times.push(await openingPaint(path))
        lines.push(`person-list-panel-paint-${size}: ${Math.round(median(times))} ms`)
      }
    },
    runOnce(lines),
  )
})
