// The fan chart of eight generations on trees of 10,000 and 100,000 persons (couples of
// four children, so every one of the 511 ancestor sectors is a person), in Chromium
// against serve mode: from the chart's action to the painted fan; from a click on another
// shape to the fan drawn again in it; and from a click on the fan's mode in an open
// pedigree to the painted fan, beside the pedigree of the same person the other way round,
// as a measure of what the machine gives any chart at that moment.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/fan-chart.bench.ts
// (needs build/verdalin with the current front end: make build-test).
// Prints "fan-chart-open-<size>: N ms (S sectors)", "fan-chart-shape-<size>: N ms",
// "fan-chart-recolour-<size>: N ms" (a new colour mode: the drawing alone) and
// "fan-chart-from-pedigree-<size>: N ms (pedigree from the fan: M ms)", medians of 5.
import type { Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { median, runOnce } from './support/benchRun'
import { familyTreeOnDisk, openTreeOn, openingPaint } from './support/chartBench'

const SIZES = [10_000, 100_000]
const RUNS = 5
const session = useSession()
const lines: string[] = []
const sector = '[data-testid=tree-fan] [data-sector]'
const card = '[data-testid=tree-chart] [data-node]'

// Person i descends from couple i / 4, so this far in eight generations lie above.
const rootOf = (size: number) => `p${Math.floor(size / 8)}`

/** From a click on `button` (or a change of the select it names) to the frame after `changed` first holds. */
async function clickToPaint(page: Page, button: string, changed: string, option?: string): Promise<number> {
  return page.evaluate(
    ({ button, changed, option }) =>
      new Promise<number>((resolve) => {
        const done = new Function(changed) as () => boolean
        const started = performance.now()
        const observer = new MutationObserver(() => {
          if (!done()) return
          observer.disconnect()
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)))
        })
        observer.observe(document.body, { childList: true, subtree: true, attributes: true })
        const control = document.querySelector(button) as HTMLSelectElement
        if (option === undefined) control.click()
        else {
          control.value = option
          control.dispatchEvent(new Event('change'))
        }
      }),
    { button, changed, option },
  )
}

// The first sector in the page is the father's (the selected root is drawn last): its angles change with the shape.
const firstSectorPath = `document.querySelector('${sector} > path')?.getAttribute('d')`

describe('fan chart', () => {
  bench(
    'fan-chart',
    async () => {
      for (const size of SIZES) {
        const path = await familyTreeOnDisk(session, size, { mode: 'fan', up: 8, fanSpread: 240 })
        const opening: number[] = []
        const shapes: number[] = []
        const toFan: number[] = []
        const toPedigree: number[] = []
        const recolour: number[] = []
        let sectors = 0
        for (let run = 0; run < RUNS; run++) {
          const { page, close } = await openTreeOn(session, path, rootOf(size))
          opening.push(await openingPaint(page, sector))
          sectors = await page.locator(sector).count()
          // The colour mode changes only the drawing: every sector's fill, no loading.
          recolour.push(await clickToPaint(page, '[data-testid=tree-fan-color]', `return document.querySelector('${sector} > path').getAttribute('fill').includes('--m)')`, 'sex'))
          await clickToPaint(page, '[data-testid=tree-fan-color]', `return !document.querySelector('${sector} > path').getAttribute('fill').includes('--m) 37')`, 'branch')
          const before = await page.evaluate(`(() => ${firstSectorPath})()`)
          shapes.push(await clickToPaint(page, '[data-spread="360"]', `return ${firstSectorPath} !== ${JSON.stringify(before)}`))
          toPedigree.push(await clickToPaint(page, '[data-mode=ancestors]', `return !!document.querySelector('${card}')`))
          toFan.push(await clickToPaint(page, '[data-mode=fan]', `return !!document.querySelector('${sector}')`))
          await clickToPaint(page, '[data-spread="240"]', `return ${firstSectorPath} === ${JSON.stringify(before)}`)
          // The next opening starts from the stored fan of 240 degrees again.
          await page.waitForTimeout(500)
          await close()
        }
        lines.push(
          `fan-chart-open-${size}: ${Math.round(median(opening))} ms (${sectors} sectors)`,
          `fan-chart-shape-${size}: ${Math.round(median(shapes))} ms`,
          `fan-chart-recolour-${size}: ${Math.round(median(recolour))} ms`,
          `fan-chart-from-pedigree-${size}: ${Math.round(median(toFan))} ms (pedigree from the fan: ${Math.round(median(toPedigree))} ms)`,
        )
      }
    },
    runOnce(lines),
  )
})
