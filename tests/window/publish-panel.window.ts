// The publish panel in the real desktop window on a virtual display, opened from the File
// menu with the privacy filter on. Where to click is measured in Chromium on the same page
// at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { setTimeout as pause } from 'node:timers/promises'
import { describe, expect, it } from 'vitest'
import { datedFact } from '../e2e/support/datedRows'
import { createTreeFromStart } from '../e2e/support/newTree'
import { seedTree, sexedPerson } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()

async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Wiersma')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...sexedPerson('anna', 'Anna', 'Wiersma', 'F'), datedFact('anna-b', 'person', 'anna', 'BIRT', '1910-05-01')])
    const points = { recent: await reopenFromRecentList(page, 'Familie Wiersma') }
    const file = page.getByRole('button', { name: 'Bestand', exact: true })
    const fileMenu = await centreOf(file)
    await file.click()
    const publish = await centreOf(page.getByRole('menuitem', { name: 'Publiceren en exporteren' }))
    await page.keyboard.press('Escape')
    return { ...points, fileMenu, publish }
  })
}

describe('the publish panel in the desktop window', () => {
  it('opens from the File menu', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    x11.clickAt(main, at.fileMenu.x, at.fileMenu.y)
    await expect.poll(() => x11.difference(opened, session.shoot(main, 'menu-open')) > 0.002, { timeout: 30_000, interval: 300 }).toBe(true)
    await pause(300)
    x11.clickAt(main, at.publish.x, at.publish.y)
    await session.untilChangedFrom(main, opened, 'publish-panel')
  })
})
