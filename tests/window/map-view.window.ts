// The map in the real desktop window on a virtual display: the current person's places,
// that person's life track once migration lines are on, and the flows between countries
// once a question widens the map to the whole tree of more than 5000 moves, and those at an
// earlier year once the time slider is dragged there and let go; each drawn (not blank,
// different from the screen before). Where to click is measured in Chromium
// on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { clickThrough } from './support/clickThrough'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const stamp = '2026-01-01T00:00:00Z'

const placeAt = (id: string, name: string, lat: number, lon: number): Statement => ['INSERT INTO places (id, name, latitude, longitude) VALUES (?, ?, ?, ?)', [id, name, lat, lon]]
const dated = (id: string, owner: string, type: string, placeId: string, year: number): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, place_id, date1, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
  [id, 'person', owner, type, placeId, String(year), stamp, stamp],
]

function seed(): Statement[] {
  const rows: Statement[] = [
    placeAt('dokkum', 'Dokkum', 53.3256, 5.9987),
    placeAt('leeuwarden', 'Leeuwarden', 53.2012, 5.7999),
    placeAt('amsterdam', 'Amsterdam', 52.3728, 4.8936),
    placeAt('rotterdam', 'Rotterdam', 51.9225, 4.4792),
    placeAt('newyork', 'New York', 40.7128, -74.006),
    placeAt('grandrapids', 'Grand Rapids', 42.9634, -85.6681),
    placeAt('bremen', 'Bremen', 53.0793, 8.8017),
    placeAt('antwerpen', 'Antwerpen', 51.2194, 4.4025),
    ...person('aaltje', 'Aaltje', 'Aardema'),
    ['UPDATE persons SET living = 0', []],
    dated('a1', 'aaltje', 'BIRT', 'dokkum', 1850),
    dated('a2', 'aaltje', 'RESI', 'leeuwarden', 1868),
    dated('a3', 'aaltje', 'RESI', 'amsterdam', 1875),
    dated('a4', 'aaltje', 'EMIG', 'rotterdam', 1881),
    dated('a5', 'aaltje', 'IMMI', 'newyork', 1882),
    dated('a6', 'aaltje', 'DEAT', 'grandrapids', 1920),
    dated('a7', 'aaltje', 'BURI', 'grandrapids', 1920),
  ]
  const moves: [string, string, number][] = [
    ['rotterdam', 'newyork', 2600],
    ['bremen', 'newyork', 1600],
    ['antwerpen', 'grandrapids', 500],
    ['amsterdam', 'rotterdam', 400],
  ]
  let n = 0
  for (const [from, to, count] of moves) {
    for (let i = 0; i < count; i++, n++) {
      rows.push(['INSERT INTO persons (id, living, created_at, updated_at) VALUES (?, 0, ?, ?)', [`zz${n}`, stamp, stamp]])
      rows.push(['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`zzn${n}`, `zz${n}`, 'Landverhuizer', 'Zwart']])
      rows.push(dated(`zb${n}`, `zz${n}`, 'BIRT', from, 1840 + (n % 50)), dated(`zd${n}`, `zz${n}`, 'DEAT', to, 1900 + (n % 40)))
      if (n % 3 === 0) rows.push(dated(`zu${n}`, `zz${n}`, 'BURI', to, 1900 + (n % 40)))
    }
  }
  return rows
}

async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Kaart')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed())
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Kaart') }
    // The SVG map's markers tell when the places are in; the bars above stand where the vector map's do.
    await page.evaluate(() => localStorage.setItem('verdalin.webgl', 'off'))
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select('aaltje'))
    points.view = await centreOf(page.getByRole('button', { name: 'Beeld', exact: true }))
    await page.getByRole('button', { name: 'Beeld', exact: true }).click()
    points.map = await centreOf(page.getByRole('menuitem', { name: /^Kaart/ }))
    await page.getByRole('menuitem', { name: /^Kaart/ }).click()
    const bars = page.locator('[data-part="map-bars"]')
    await page.locator('[data-place="grandrapids"]').waitFor()
    points.lines = await centreOf(bars.getByRole('switch', { name: 'Migratielijnen' }))
    await bars.getByRole('switch', { name: 'Migratielijnen' }).click()
    points.buried = await centreOf(bars.getByRole('button', { name: 'Waar begraven' }))
    const slider = (await page.locator('[data-part="time-slider"] input[type="range"]').boundingBox())!
    points.sliderEnd = { x: slider.x + slider.width - 6, y: slider.y + slider.height / 2 }
    points.sliderMiddle = { x: slider.x + slider.width / 2, y: slider.y + slider.height / 2 }
    return points
  })
}

describe('the map in the desktop window', () => {
  it('draws the places, a life track, the flows and those of a year the slider was dragged to', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    // The person the map is about, as the person list would show it.
    const shots = await clickThrough(session, main, opened, [
      [at.view, 'map-menu'],
      [at.map, 'map'],
      [at.lines, 'map-life-track'],
      [at.buried, 'map-flows'],
    ])
    x11.dragAt(main, at.sliderEnd, at.sliderMiddle)
    await session.untilChangedFrom(main, shots.at(-1)!, 'map-slider-rest')
  })
})
