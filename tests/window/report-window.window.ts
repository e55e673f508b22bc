// The report window in the real desktop window on a virtual display: opened from the
// toolbar's reports button on the current person, the ahnentafel chosen from the
// catalogue and the settings opened beside it. Where to click is measured in Chromium on
// the same page at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { datedFact } from '../e2e/support/datedRows'
import { createTreeFromStart } from '../e2e/support/newTree'
import { parentLink, seedTree, sexedPerson, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()

const born = (id: string, year: number) => datedFact(`${id}-b`, 'person', id, 'BIRT', `${year}-05-01`)

// Anna, first in the person list and so the current person, with her parents and grandparents.
const seed: Statement[] = [
  ...sexedPerson('anna', 'Anna', 'Wiersma', 'F'),
  born('anna', 1910),
  ...sexedPerson('pieter', 'Pieter', 'Wiersma', 'M'),
  born('pieter', 1880),
  ...sexedPerson('yke', 'Yke', 'Zijlstra', 'F'),
  born('yke', 1884),
  ...sexedPerson('jan', 'Jan', 'Wiersma', 'M'),
  born('jan', 1850),
  ...sexedPerson('aaltje', 'Aaltje', 'Zijlstra', 'F'),
  born('aaltje', 1852),
  parentLink('anna', 'pieter'),
  parentLink('anna', 'yke'),
  parentLink('pieter', 'jan'),
  parentLink('pieter', 'aaltje'),
]

/** Makes the tree in serve mode and measures the reports button, the ahnentafel's entry and the settings button. */
async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Wiersma')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed)
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Wiersma') }
    const button = page.locator('[data-toolbar-item=reports]')
    points.reports = await centreOf(button)
    await button.click()
    const window = page.getByTestId('report-window')
    await window.getByTestId('report-sheet').getByText('Anna Wiersma').first().waitFor()
    const ahnentafel = window.locator('[data-report=ahnentafel]')
    points.ahnentafel = await centreOf(ahnentafel)
    await ahnentafel.click()
    await window.getByTestId('report-sheet').getByText('Aaltje Zijlstra').first().waitFor()
    points.settings = await centreOf(window.getByTestId('report-settings-toggle'))
    return points
  })
}

describe('the report window in the desktop window', () => {
  it("shows the current person's sheet, then the ahnentafel with its settings", async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    x11.clickAt(main, at.reports.x, at.reports.y)
    const sheet = await session.untilChangedFrom(main, opened, 'report-person-sheet')
    x11.clickAt(main, at.ahnentafel.x, at.ahnentafel.y)
    const ahnentafel = await session.untilChangedFrom(main, sheet, 'report-ahnentafel')
    x11.clickAt(main, at.settings.x, at.settings.y)
    await session.untilChangedFrom(main, ahnentafel, 'report-settings')
  })
})
