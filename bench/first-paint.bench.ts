// Time from navigation to the start screen's first contentful paint, in serve mode.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/first-paint.bench.ts
// (needs build/verdalin with the current front end: npx vite build && cmake --build build).
// Prints one line: "first-paint: N ms" (the median of the runs).

import type { Browser } from 'playwright-core'
import { afterAll, beforeAll, bench, describe } from 'vitest'
import { startBackend, type RunningBackend } from '../tests/support/backend'
import { launchChromium } from '../tests/support/browser'

const RUNS = 15
let backend: RunningBackend
let browser: Browser
const paints: number[] = []

beforeAll(async () => {
  backend = await startBackend()
  browser = await launchChromium()
})

afterAll(async () => {
  const sorted = [...paints].sort((a, b) => a - b)
  console.log(`first-paint: ${Math.round(sorted[Math.floor(sorted.length / 2)])} ms`)
  await browser?.close()
  await backend?.stop()
})

describe('start screen', () => {
  bench(
    'first contentful paint',
    async () => {
      const context = await browser.newContext()
      const page = await context.newPage()
      await page.goto(backend.url)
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
