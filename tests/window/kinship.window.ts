// The kinship panel in the real desktop window on a virtual display: chosen from the
// Tools menu by typing its name, a second person picked by typing, the relationship named
// with its path, and the path shown in the chart. Where to click is measured in Chromium
// on the same page at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { parentLink, seedTree, sexedPerson, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()

const sexed = (id: string, given: string, sex: string) => sexedPerson(id, given, 'Hoekstra', sex)

// Anna, first in the person list, is the daughter of Jan and Trijntje and a great-granddaughter of Gerrit.
const seed: Statement[] = [
  ...sexed('trijntje', 'Trijntje', 'F'),
  ...sexed('jan', 'Jan', 'M'),
  ...sexed('hendrik', 'Hendrik', 'M'),
  ...sexed('gerrit', 'Gerrit', 'M'),
  ...sexed('anna', 'Anna', 'F'),
  parentLink('jan', 'hendrik'),
  parentLink('hendrik', 'gerrit'),
  parentLink('anna', 'jan'),
  parentLink('anna', 'trijntje'),
  ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['r1', 'jan', 'trijntje', 'x', 'x']],
]

/** Makes the tree in serve mode and measures the Tools menu, the second person's field and the show button. */
async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Hoekstra')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed)
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const tools = page.getByRole('button', { name: 'Extra', exact: true })
    points.tools = await centreOf(tools)
    await tools.click()
    await page.getByRole('menuitem', { name: 'Verwantschap', exact: true }).click()
    const panel = page.getByTestId('kinship-panel')
    const field = panel.getByRole('combobox', { name: 'Tweede persoon zoeken…' })
    const to = await boxOf(field)
    await field.fill('Gerrit')
    await page.getByRole('option', { name: /Gerrit Hoekstra/ }).click()
    points.show = await centreOf(panel.getByTestId('kinship-show'))
    return Object.assign(points, { to })
  })
}

describe('the kinship panel in the desktop window', () => {
  it('names how two persons are related and shows the line in the chart', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    const panel = await chooseFromMenuByTyping(session, main, at.tools, 'Verwantschap', opened, 'kinship')
    await session.clickIntoField(main, at.to, 'kinship-to-focused')
    x11.typeText(main, 'Gerrit')
    const suggested = await session.untilChangedFrom(main, panel, 'kinship-suggestion')
    x11.pressKeys(main, 'Return')
    const named = await session.untilChangedFrom(main, suggested, 'kinship-result')
    x11.clickAt(main, at.show.x, at.show.y)
    await session.untilChangedFrom(main, named, 'kinship-chart-line')
  })
})
