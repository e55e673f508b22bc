// Time from navigation to the start screen's first contentful paint, in serve mode.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/first-paint.bench.ts
// (needs build/verdalin with the current front end: npx vite build && cmake --build build).
// Prints one line: "first-paint: N ms" (the median of the runs).

import { afterAll, bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { median } from './support/benchRun'

const RUNS = 15
const session = useSession()
const paints: number[] = []

afterAll(() => {
  console.log(`first-paint: ${Math.round(median(paints))} ms`)
})

describe('start screen', () => {
  bench(
    'first contentful paint',
    async () => {
      const context = await session.browser.newContext()
      const page = await context.newPage()
      await page.goto(session.backend.url)
      await page.getByRole('heading', { level: 1 }).waitFor()
      paints.push(
        await page.evaluate(
          () =>
            new Promise<number>((resolve) => {
              new PerformanceObserver((list) => {
                const paint = list.getEntriesByName('first-contentful-paint')[0]
                if (paint) resolve(paint.startTime)
              }).observe({ type: 'paint', buffered: true })
            }),
        ),
      )
      await context.close()
    },
    { iterations: RUNS, time: 0, warmupIterations: 0 },
  )
})
