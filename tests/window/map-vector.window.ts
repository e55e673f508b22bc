// The vector map in the real desktop window on a virtual display: the flat map with the
// earth and the tree's places, then the globe; each drawn (not blank, different from the
// screen before) and not replaced by the SVG map, which has no globe: the corner of the map
// shows the night sky around the globe. Reduced motion keeps the globe still, so
// the window settles. Where to click is measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { appendFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { clickThrough } from './support/clickThrough'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const stamp = '2026-01-01T00:00:00Z'

const places: [string, string, number, number][] = [
  ['dokkum', 'Dokkum', 53.3256, 5.9987],
  ['amsterdam', 'Amsterdam', 52.3728, 4.8936],
  ['newyork', 'New York', 40.7128, -74.006],
]

function seed(): Statement[] {
  return [
    ...person('aaltje', 'Aaltje', 'Aardema'),
    ['UPDATE persons SET living = 0', []],
    ...places.map(([id, name, lat, lon]): Statement => ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', [id, name, lat, lon]]),
    ...places.map(([id], i): Statement => [
      'INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      [`f${i}`, 'person', 'aaltje', i === 0 ? 'BIRT' : 'RESI', id, String(1850 + i * 20), stamp, stamp],
    ]),
  ]
}

async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Wereldbol')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed())
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Wereldbol') }
    points.view = await centreOf(page.getByRole('button', { name: 'Beeld', exact: true }))
    await page.getByRole('button', { name: 'Beeld', exact: true }).click()
    points.map = await centreOf(page.getByRole('menuitem', { name: /^Kaart/ }))
    await page.getByRole('menuitem', { name: /^Kaart/ }).click()
    const bars = page.locator('[data-part="map-bars"]')
    points.globe = await centreOf(bars.getByRole('button', { name: 'Wereldbol' }))
    const map = (await page.locator('[data-part="map-gl"]').boundingBox())!
    points.mapCorner = { x: Math.round(map.x), y: Math.round(map.y) }
    return points
  })
}

describe('the vector map in the desktop window', () => {
  it('draws the flat map and the globe with WebGL', async () => {
    const at = await prepare()
    session.keepOnFailure()
    // The globe spins only where motion is welcome; still, the window can settle for its picture.
    appendFileSync(join(session.home, '.config/gtk-3.0/settings.ini'), 'gtk-enable-animations=false\n')
    const { main, opened } = await session.openRecentTree(at.recent)
    const [, flat, globe] = await clickThrough(session, main, opened, [
      [at.view, 'vector-menu'],
      [at.map, 'vector-flat'],
      [at.globe, 'vector-globe'],
    ])
    expect(x11.isBlank(globe)).toBe(false)
    // Away from the places the globe is small: its corner is sky, dark, where the flat map has land or sea.
    const corner = { x: at.mapCorner.x + 10, y: at.mapCorner.y + 10, width: 60, height: 60 }
    expect(x11.meanLightness(globe, corner)).toBeLessThan(0.12)
    expect(x11.meanLightness(flat, corner)).toBeGreaterThan(0.12)
  })
})
