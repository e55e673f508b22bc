// The query builder in the real desktop window on a virtual display: Ctrl+F opens the
// search panel, a condition is added, a surname typed and the query run, each step drawn.
// Where to click is measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { openQueryMode } from './support/searchPanel'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, untilChangedFrom, clickIntoField, keepOnFailure } = desktopSession()

/** A tree of a few persons; the points of its recent entry and of the builder's controls. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('jan', 'Jan', 'Visser'), ...person('klaas', 'Klaas', 'Visser'), ...person('anna', 'Anna', 'Bakker')])
    const recent = await reopenFromRecentList(page, 'Familie Visser')
    const { panel, mode } = await openQueryMode(page)
    const addButton = panel.getByRole('button', { name: 'Voorwaarde toevoegen' })
    const add = await centreOf(addButton)
    await addButton.click()
    const value = await boxOf(panel.locator('[data-query-condition]').getByLabel('Waarde', { exact: true }))
    const run = await centreOf(panel.getByRole('button', { name: 'Zoeken', exact: true }))
    return { recent, mode, add, value, run }
  })
}

describe('the query builder in the desktop window', () => {
  it('opens with Ctrl+F, takes a condition and lists what it finds', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.pressKeys(main, 'ctrl+f')
    const panel = await untilChangedFrom(main, opened, 'search-panel')
    x11.clickAt(main, at.mode.x, at.mode.y)
    const queryMode = await untilChangedFrom(main, panel, 'query-mode')
    x11.clickAt(main, at.add.x, at.add.y)
    const condition = await untilChangedFrom(main, queryMode, 'condition-added')
    await clickIntoField(main, at.value, 'condition-value-focused')
    x11.typeText(main, 'Visser')
    x11.clickAt(main, at.run.x, at.run.y)
    const found = await untilChangedFrom(main, condition, 'query-run')
    expect(x11.difference(found, condition)).toBeGreaterThan(0.01)
  })
})
