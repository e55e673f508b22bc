// How long one keystroke in the person list's quick filter takes until the list is
// painted again with the rows of the new text, in Chromium against serve mode, on trees
// of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1). Each step types one more character of "jan vries1".
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/person-list-filter-paint.bench.ts
// (needs build/verdalin with the current front end: make build-test; for the figures that count,
// the release build: make build, then VERDALIN_BINARY=$PWD/build-release/verdalin).
// Prints "person-list-filter-paint-<size>: N ms" (the median over the keystrokes) and
// "person-list-filter-paint-<size>-max: N ms".
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { openMainPage } from '../tests/e2e/support/page'
import { openTreeFromStart, personTreeOnDisk } from '../tests/e2e/support/personTree'
import { useSession } from '../tests/e2e/support/session'
import { benchSizes, median, runOnce } from './support/benchRun'

const SIZES = benchSizes()
const TYPED = 'jan vries1'
const session = useSession()
const lines: string[] = []

/**
 * Sets the filter to `text` as a keystroke does and answers the time until the rows on
 * screen are all loaded and the first one holds every word of it, painted. Rows kept from
 * the previous text until then are marked busy.
 */
function keystroke(page: Page, text: string): Promise<number> {
  return page.evaluate(
    (text) =>
      new Promise<number>((resolve, reject) => {
        const field = document.querySelector<HTMLInputElement>('[data-testid=person-filter]')!
        const words = text.toLowerCase().split(/\s+/).filter(Boolean)
        const started = performance.now()
        field.value = text
        field.dispatchEvent(new Event('input', { bubbles: true }))
        const shown = () => {
          const rows = document.querySelector('[data-testid=person-rows]')!
          const first = rows.querySelector('[data-person-id] [role=gridcell]')?.textContent?.toLowerCase() ?? ''
          return rows.querySelector('[aria-busy=true]') === null && words.every((word) => first.includes(word))
        }
        const check = () => {
          if (performance.now() - started > 10_000) reject(new Error(`no rows for "${text}"`))
          else if (shown()) requestAnimationFrame(() => resolve(performance.now() - started))
          else requestAnimationFrame(check)
        }
        // Waits a turn, so that rows of the previous text are not taken for the new ones.
        setTimeout(check, 0)
      }),
    text,
  )
}

describe('person list filter', () => {
  bench(
    'person-list-filter-paint',
    async () => {
      for (const size of SIZES) {
        const path = await personTreeOnDisk(session.backend, size)
        const { context, page } = await openMainPage(session.browser, session.backend)
        await openTreeFromStart(page, session.backend, path)
        await page.locator('[data-testid=person-rows] [data-person-id]').first().waitFor({ timeout: 60_000 })
        const times: number[] = []
        for (let length = 1; length <= TYPED.length; length++) {
          if (TYPED[length - 1] === ' ') continue
          times.push(await keystroke(page, TYPED.slice(0, length)))
        }
        lines.push(`person-list-filter-paint-${size}: ${Math.round(median(times))} ms`)
        lines.push(`person-list-filter-paint-${size}-max: ${Math.round(Math.max(...times))} ms`)
        await context.close()
      }
    },
    runOnce(lines),
  )
})
