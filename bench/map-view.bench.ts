// How fast the map panel is on a large tree, in Chromium against serve mode: the first
// paint of the places, the flows once migration lines are switched on, and one step of
// the time slider. Trees of 10,000 and 100,000 persons on 2,000 and 20,000 placed
// places; each person is born, lives and dies at three of them, so every tree has more
// than 5000 moves and the lines are flows.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/map-view.bench.ts
// (needs build/verdalin with the current front end: npx vite build && cmake --build build).
// Prints "map-first-paint-<size>: N ms", "map-flows-<size>: N ms", "map-slider-step-<size>: N ms"
// (the panel's update and the map's layout), "map-slider-frame-<size>: N ms" (the whole
// frame, painted) and "map-slider-interval-<size>: N ms" (from one frame to the next while
// every frame moves the slider, so raster that cannot keep up shows) (medians).
// SLIDER_SCRIPT="…" runs a script in the page before the slider is moved (to try a change
// by hand against the same build).
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { median, runOnce } from './support/benchRun'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'

const SIZES = [10_000, 100_000]
const RUNS = 3
const SLIDER_STEPS = 30
const session = useSession()
const lines: string[] = []
/**
 * Time from the click that `click` makes until the selector's element is there and
 * painted. It starts at the click event itself: the driver's checks before it clicks took
 * 150 to 270 ms of a loaded machine's time, none of it the page's.
 */
async function paintedAfter(page: Page, selector: string, click: () => Promise<unknown>): Promise<number> {
  await page.evaluate((selector) => {
    const marks = ((window as any).__mapMarks = {} as Record<string, number>)
    document.addEventListener('click', (event) => (marks.started = event.timeStamp), { capture: true, once: true })
    const observer = new MutationObserver(() => {
      if (!document.querySelector(selector)) return
      observer.disconnect()
      requestAnimationFrame(() => requestAnimationFrame(() => (marks.painted = performance.now())))
    })
    observer.observe(document.body, { childList: true, subtree: true })
  }, selector)
  await click()
  await page.waitForFunction(() => (window as any).__mapMarks.painted !== undefined, undefined, { timeout: 120_000 })
  return page.evaluate(() => (window as any).__mapMarks.painted - (window as any).__mapMarks.started)
}

/**
 * Median times of one slider step, as a dragged slider gets it: the input at the start of
 * a frame; `step` until the panel has updated and the map is laid out, `frame` until the
 * frame is painted and a task may run again (the frame's whole work, no idle time).
 */
function sliderSteps(page: Page): Promise<{ step: number; frame: number }> {
  return page.evaluate(async (steps) => {
    const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
    const first = Number(input.min)
    const last = Number(input.max)
    const median = (values: number[]) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)]
    const stepTimes: number[] = []
    const frameTimes: number[] = []
    for (let i = 0; i < steps; i++) {
      const value = String(first + Math.round(((last - first) * (i + 1)) / (steps + 1)))
      await new Promise<void>((resolve) =>
        requestAnimationFrame(async () => {
          const started = performance.now()
          const channel = new MessageChannel()
          channel.port1.onmessage = () => {
            frameTimes.push(performance.now() - started)
            resolve()
          }
          input.value = value
          input.dispatchEvent(new Event('input'))
          // The panel's update runs in the microtasks after the input.
          for (let tick = 0; tick < 5; tick++) await Promise.resolve()
          document.querySelector('[data-part="map-svg"]')!.getBoundingClientRect()
          stepTimes.push(performance.now() - started)
          channel.port2.postMessage(null)
        }),
      )
    }
    return { step: median(stepTimes), frame: median(frameTimes) }
  }, SLIDER_STEPS)
}

/**
 * Median time from one frame to the next while each frame moves the slider by a step: what a
 * played or dragged slider gets, with the raster of the lines that the frame itself leaves
 * to other threads.
 */
function sliderInterval(page: Page): Promise<number> {
  return page.evaluate(async (steps) => {
    const input = document.querySelector<HTMLInputElement>('[data-part="time-slider"] input[type="range"]')!
    const first = Number(input.min)
    const last = Number(input.max)
    const starts: number[] = []
    await new Promise<void>((resolve) => {
      const frame = (now: number) => {
        starts.push(now)
        if (starts.length > steps) return resolve()
        input.value = String(first + Math.round(((last - first) * starts.length) / (steps + 1)))
        input.dispatchEvent(new Event('input'))
        requestAnimationFrame(frame)
      }
      requestAnimationFrame(frame)
    })
    const gaps = starts.slice(1).map((start, i) => start - starts[i])
    return gaps.sort((a, b) => a - b)[Math.floor(gaps.length / 2)]
  }, SLIDER_STEPS)
}

async function measure(path: string): Promise<{ paint: number; flows: number; step: number; frame: number; interval: number }> {
  const { context, page } = await openViewMenuOnMapTree(session, path)
  const paint = await paintedAfter(page, '[data-part="map-markers"] > g', () => page.getByRole('menuitem', { name: /^Kaart/ }).click())
  const flows = await paintedAfter(page, '[data-part="map-routes"] polyline', () => page.getByRole('switch', { name: 'Migratielijnen' }).click())
  await page.locator('[data-part="time-slider"]').waitFor()
  if (process.env.SLIDER_SCRIPT) await page.evaluate(process.env.SLIDER_SCRIPT)
  const { step, frame } = await sliderSteps(page)
  const interval = await sliderInterval(page)
  await context.close()
  return { paint, flows, step, frame, interval }
}

describe('map view', () => {
  bench(
    'map-view',
    async () => {
      for (const persons of SIZES) {
        const path = await mapTreeOnDisk(session.backend, persons)
        const runs: Awaited<ReturnType<typeof measure>>[] = []
        for (let run = 0; run < RUNS; run++) runs.push(await measure(path))
        lines.push(`map-first-paint-${persons}: ${Math.round(median(runs.map((r) => r.paint)))} ms`)
        lines.push(`map-flows-${persons}: ${Math.round(median(runs.map((r) => r.flows)))} ms`)
        lines.push(`map-slider-step-${persons}: ${median(runs.map((r) => r.step)).toFixed(1)} ms`)
        lines.push(`map-slider-frame-${persons}: ${median(runs.map((r) => r.frame)).toFixed(1)} ms`)
        lines.push(`map-slider-interval-${persons}: ${median(runs.map((r) => r.interval)).toFixed(1)} ms`)
      }
    },
    runOnce(lines),
  )
})
