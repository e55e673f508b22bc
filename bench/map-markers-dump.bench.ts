// The markers the map panel draws at its first paint on the map view's trees, written out
// with a checksum, so that a change to the panel's reads or drawing can be shown to draw
// the same: the markers group's elements, and the side's counts and places.
// Run: BENCH_DUMP_DIR=<folder> npx vitest bench --run -c vitest.e2e.config.ts bench/map-markers-dump.bench.ts
// (prints "markers-<size>: <sha256>" and "side-<size>: <sha256>" lines).
import { createHash } from 'node:crypto'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { bench, describe } from 'vitest'
import { useSession } from '../tests/e2e/support/session'
import { runOnce } from './support/benchRun'
import { openViewMenuOnMapTree } from './support/mapPage'
import { mapTreeOnDisk } from './support/mapTree'

const SIZES = [10_000, 100_000]
const DIR = process.env.BENCH_DUMP_DIR ?? 'build/map-markers-dump'
const session = useSession()
const lines: string[] = []

function part(name: string, text: string): void {
  writeFileSync(join(DIR, `${name}.txt`), text)
  lines.push(`${name}: ${createHash('sha256').update(text).digest('hex')}`)
}

describe('map markers dump', () => {
  bench(
    'map-markers-dump',
    async () => {
      mkdirSync(DIR, { recursive: true })
      for (const persons of SIZES) {
        const path = await mapTreeOnDisk(session.backend, persons)
        const { context, page } = await openViewMenuOnMapTree(session, path)
        await page.getByRole('menuitem', { name: /^Kaart/ }).click()
        await page.locator('[data-part="map-markers"] > g').first().waitFor({ timeout: 120_000 })
        // Vue's comment anchors differ with the template's branches, not with what is drawn.
        const strip = (html: string) => html.replace(/<!--.*?-->/g, '')
        part(`markers-${persons}`, strip(await page.locator('[data-part="map-markers"]').evaluate((element) => element.outerHTML)))
        part(`side-${persons}`, strip(await page.locator('[data-part="map-side"]').evaluate((element) => element.outerHTML)))
        await context.close()
      }
    },
    runOnce(lines),
  )
})
