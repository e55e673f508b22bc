// The family tree chart on trees of 10,000 and 100,000 persons (couples of four children),
// in Chromium against serve mode: from the chart's action to its first painted cards for
// an hourglass of 10 generations up and 6 down; the frame time of panning and zooming with
// at least 3,000 cards in view (a vertical descendant chart of eight generations); and the
// SVG and A3 PDF of a descendant chart of 2,042 cards.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/tree-chart.bench.ts
// (needs build/verdalin with the current front end: make build-test).
// Prints "tree-chart-open-<size>: N ms" (median of 5), "tree-chart-frame-<size>: …" (the mean
// work of 120 pan and zoom steps and the mean time between their frames, on a 4K page), and
// "tree-chart-svg-<size>" and "tree-chart-pdf-a3-<size>: N ms (M cards, P pages)", three times each.
import { execFileSync } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { queueDialogAnswers } from '../tests/e2e/support/page'
import { useSession } from '../tests/e2e/support/session'
import { chartRootOf, familyTreeOnDisk, openTreeOn, openingPaint, settled, stores } from './support/chartBench'
import { median, runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5
const session = useSession()
const lines: string[] = []

/**
 * On a 4K page, zooms out until at least `cards` cards are drawn, then pans and zooms step
 * by step: each step's work from the event to the chart patched and laid out, and the
 * time between the frames that show the steps.
 */
async function frameTime(page: Page, cards: number): Promise<{ work: number; frame: number; drawn: number }> {
  await page.setViewportSize({ width: 3840, height: 2160 })
  const chart = page.getByTestId('tree-chart')
  const box = (await chart.boundingBox())!
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2)
  for (let i = 0; i < 40 && (await page.locator('[data-testid=tree-chart] [data-node]').count()) < cards; i++) {
    await page.mouse.wheel(0, 200)
    await page.waitForTimeout(100)
  }
  const drawn = await page.locator('[data-testid=tree-chart] [data-node]').count()
  const { work, frame } = await page.evaluate(async () => {
    // Vue patches in a microtask queued by the event; these run after it.
    const nextTick = async () => {
      await Promise.resolve()
      await Promise.resolve()
    }
    const svg = document.querySelector('[data-testid=tree-chart]')!
    const { left, top, width, height } = svg.getBoundingClientRect()
    const works: number[] = []
    const frames: number[] = []
    let last = performance.now()
    for (let step = 0; step < 120; step++) {
      const started = performance.now()
      if (step % 2 === 0) {
        const deltaY = step % 4 === 0 ? -15 : 15
        svg.dispatchEvent(new WheelEvent('wheel', { deltaY, clientX: left + width / 2, clientY: top + height / 2, bubbles: true, cancelable: true }))
      } else {
        svg.dispatchEvent(new PointerEvent('pointerdown', { button: 0, pointerId: 1, clientX: left + 100, clientY: top + 100, bubbles: true }))
        svg.dispatchEvent(new PointerEvent('pointermove', { pointerId: 1, clientX: left + 140, clientY: top + 120, bubbles: true }))
        svg.dispatchEvent(new PointerEvent('pointerup', { pointerId: 1, clientX: left + 140, clientY: top + 120, bubbles: true }))
      }
      await nextTick()
      svg.getBoundingClientRect()
      void (svg as SVGSVGElement).getBBox()
      works.push(performance.now() - started)
      await new Promise((resolve) => requestAnimationFrame(resolve))
      const now = performance.now()
      frames.push(now - last)
      last = now
    }
    const mean = (values: number[]) => values.reduce((a, b) => a + b, 0) / values.length
    return { work: mean(works), frame: mean(frames) }
  })
  await page.setViewportSize({ width: 1280, height: 800 })
  return { work, frame, drawn }
}

async function savedFile(page: Page, format: string, path: string): Promise<number> {
  await queueDialogAnswers(session.backend, [path])
  const started = Date.now()
  await page.locator(`[data-export=${format}]`).click()
  await page.getByText(`${path.split('/').at(-1)} opgeslagen`).waitFor({ timeout: 300_000 })
  return Date.now() - started
}

// Each file has a name of its own: the toast of an earlier one would end the wait at once.
async function pdfTime(page: Page, size: number, repetition: number): Promise<string> {
  await page.getByTestId('tree-paper').selectOption('a3')
  const svgPath = join(session.backend.home, `chart-${size}-${repetition}.svg`)
  const svgMs = await savedFile(page, 'svg', svgPath)
  const cards = (readFileSync(svgPath, 'utf8').match(/<g transform=/g) ?? []).length
  const path = join(session.backend.home, `chart-${size}-${repetition}.pdf`)
  const ms = await savedFile(page, 'pdf', path)
  const pages = /Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [path], { encoding: 'utf8' }))![1]
  return [`tree-chart-svg-${size}: ${svgMs} ms (${cards} cards, with the save dialog and the write)`, `tree-chart-pdf-a3-${size}: ${ms} ms (${cards} cards, ${pages} pages)`].join('\n')
}

describe('tree chart', () => {
  bench(
    'tree-chart',
    async () => {
      for (const size of SIZES) {
        // The chart opens as an hourglass of ten generations up and six down.
        const path = await familyTreeOnDisk(session, size, { mode: 'hourglass', up: 10, down: 6 })
        const times: number[] = []
        for (let run = 0; run < RUNS; run++) {
          const { page, close } = await openTreeOn(session, path, chartRootOf(size))
          times.push(await openingPaint(page, '[data-testid=tree-chart] [data-node]'))
          if (run === 0) {
            // The descendants of the first couple with children, seven generations: far more cards than fit in view.
            await stores(page, "const v = stores.get('treeView'); v.mode = 'descendants'; v.down = 8; v.orientation = 'vertical'")
            // Once the hourglass, which draws p2 among the ancestors, has made way.
            await page.waitForFunction(() => !document.querySelector('[data-testid=tree-chart] [data-node*="#"]'), undefined, { timeout: 120_000 })
            await stores(page, "stores.get('selection').select('p2')")
            await page.waitForFunction(() => document.querySelector('[data-testid=tree-chart] [data-node="p2"]'), undefined, { timeout: 120_000 })
            const { work, frame, drawn } = await frameTime(page, 3000)
            lines.push(`tree-chart-frame-${size}: ${work.toFixed(1)} ms work, ${frame.toFixed(1)} ms between frames (${drawn} cards drawn)`)
            // The same chart: the 1,022 descendants, each with a partner, 2,042 cards.
            await settled(page)
            for (let i = 0; i < 3; i++) lines.push(await pdfTime(page, size, i))
            await stores(page, "const v = stores.get('treeView'); v.mode = 'hourglass'; v.up = 10; v.down = 6; v.spouses = true")
            // The next openings start from the hourglass again once this is stored.
            await page.waitForFunction(() => document.querySelector('[data-mode=hourglass][aria-checked=true]'))
            await page.waitForTimeout(1000)
          }
          await close()
        }
        lines.push(`tree-chart-open-${size}: ${Math.round(median(times))} ms`)
      }
    },
    runOnce(lines),
  )
})
