// The guided tour in the real desktop window: started from the Help menu's tour submenu,
// its first step in the middle of the dimmed window, the toolbar lit up, and the chart
// opened for the step on its kinds. Where to click is measured in Chromium beforehand.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, openRecentTree, settled, untilChangedFrom, keepOnFailure } = session

/** Makes the tree in serve mode and measures the Help menu's way into the complete tour. */
function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Rondleiding')
    await seedTree(page, [...person('p1', 'Jan', 'Hoekstra'), ...person('p2', 'Trijntje', 'Visser')])
    const recent = await reopenFromRecentList(page, 'Familie Rondleiding')
    const help = page.locator('[data-tour=menu-help]')
    const menu = await centreOf(help)
    await help.click()
    const tour = page.getByRole('menuitem', { name: 'Rondleiding', exact: true })
    const submenu = await centreOf(tour)
    await tour.click()
    const all = await centreOf(page.getByRole('menuitem', { name: 'Volledige rondleiding' }))
    return { recent, menu, submenu, all }
  })
}

describe('the tour in the desktop window', () => {
  it('shows its first step centred, lights up the toolbar and opens the chart for its kinds', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.clickAt(main, at.menu.x, at.menu.y)
    const menu = await untilChangedFrom(main, opened, 'tour-help-menu')
    // A submenu opens as the pointer moves over its entry.
    for (let step = 0; step < 4; step++) {
      x11.hoverAt(main, at.submenu.x + (step % 2) * 4, at.submenu.y)
      await pause(200)
    }
    const submenu = await untilChangedFrom(main, menu, 'tour-submenu')
    x11.clickAt(main, at.all.x, at.all.y)
    const intro = await untilChangedFrom(main, submenu, 'tour-step-intro')
    x11.pressKeys(main, 'Right')
    await pause(300)
    x11.pressKeys(main, 'Right')
    await untilChangedFrom(main, intro, 'tour-step-toolbar')
    // On to the chart's kinds, step 17: the chart is opened for the steps before it.
    for (let step = 3; step < 17; step++) {
      x11.pressKeys(main, 'Right')
      await pause(step >= 15 ? 1500 : 300)
    }
    await settled(main, 'tour-step-tree-modes')
  })
})
