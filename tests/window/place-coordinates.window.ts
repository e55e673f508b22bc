// The place manager's coordinate tools in the real desktop window on a virtual display:
// a place with coordinates in its editor, the offline bulk view and the online panel's
// plan, each drawn (not blank, different from the screen before). Where to click is
// measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { place, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()

const seed: Statement[] = [
  place('nl', 'Nederland'),
  place('ams', 'Amsterdam', 'nl'),
  place('ede', 'Ede'),
  place('hengelo', 'Hengelo'),
  place('ooh', 'Oosterhout (Noord-Brabant)'),
  place('weg', 'Gehucht Nergenshuizen'),
  ['UPDATE places SET type = ? WHERE id = ?', ['country', 'nl']],
  ['UPDATE places SET latitude = 52.37403, longitude = 4.88969, geo_source = ? WHERE id = ?', ['manual', 'ams']],
]

async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Kaartman')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed)
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Kaartman') }
    points.window = await centreOf(page.getByRole('button', { name: 'Venster', exact: true }))
    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Plaatsen', exact: true }).click()
    const panel = page.locator('[data-panel=places]')
    points.amsterdam = await centreOf(panel.getByRole('list', { name: 'Plaatsen' }).getByRole('button').filter({ hasText: /^Amsterdam/ }))
    points.bulk = await centreOf(panel.getByRole('button', { name: 'Coördinaten zoeken' }))
    points.online = await centreOf(panel.getByRole('button', { name: /^Zoek online/ }))
    return points
  })
}

describe('place coordinates in the desktop window', () => {
  it('show a place with its coordinates, the offline bulk view and the online panel', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    const places = await chooseFromMenuByTyping(session, main, at.window, 'Plaatsen', opened, 'places')
    x11.clickAt(main, at.amsterdam.x, at.amsterdam.y)
    const editor = await session.untilChangedFrom(main, places, 'place-coordinates')
    x11.clickAt(main, at.bulk.x, at.bulk.y)
    const bulk = await session.untilChangedFrom(main, editor, 'place-bulk')
    x11.clickAt(main, at.online.x, at.online.y)
    await session.untilChangedFrom(main, bulk, 'geocode-panel')
  })
})
