// The issues panel and the rule settings in the real desktop window on a virtual
// display, on a tree with findings: each drawn (not blank, different from the screen
// before), the rules opened from the Tools menu and the issues brought back from it. Where to click is measured in Chromium on the
// same page at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const stamp = '2026-01-01T00:00:00Z'

function person(id: string, given: string, sex: string, facts: Record<string, string>): Statement[] {
  return [
    ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, sex, stamp, stamp]],
    ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-name`, id, given, 'Hoekstra']],
    ...Object.entries(facts).map(([type, date]): Statement => [
      "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?)",
      [`${id}-${type}`, id, type, date, stamp, stamp],
    ]),
  ]
}

/** Makes the tree with findings in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Hoekstra')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('p1', 'Jan', 'M', { BIRT: '1901-01-01', DEAT: '1900-01-01' }),
      ...person('p2', 'Anna', 'F', { BIRT: '1895-01-01' }),
      ...person('p3', 'Piet', 'M', { BIRT: '1900-06-01' }),
      ...person('p4', 'Klaas', 'M', { BIRT: '1700-01-01', DEAT: '1850-01-01', OCCU: '2999-01-01' }),
      ['INSERT INTO parent_child (id, child_id, parent_id, type) VALUES (?, ?, ?, ?)', ['pc1', 'p3', 'p2', 'biological']],
    ])
    const points = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const tools = page.getByRole('button', { name: 'Extra', exact: true })
    const toolsMenu = await centreOf(tools)
    await tools.click()
    const issues = await centreOf(page.getByRole('menuitem', { name: 'Controles', exact: true }))
    const rules = await centreOf(page.getByRole('menuitem', { name: 'Regels', exact: true }))
    await page.keyboard.press('Escape')
    return { ...points, toolsMenu, issues, rules }
  })
}

/** A screenshot once the window has stopped changing and looks clearly different from `earlier` (a new panel, not a hover). */
async function changedFrom(window: string, earlier: string | null, name: string): Promise<string> {
  let previous = session.shoot(window, name)
  for (let tries = 0; tries < 60; tries++) {
    await pause(700)
    const latest = session.shoot(window, name)
    const still = x11.difference(previous, latest) < 0.002
    previous = latest
    if (still && !x11.isBlank(latest) && (earlier === null || x11.difference(earlier, latest) > 0.03)) return latest
  }
  throw new Error(`the window did not settle on something new: ${name}`)
}

/** Opens the Tools menu and, once it is drawn, clicks the item. */
async function fromToolsMenu(window: string, menu: { x: number; y: number }, item: { x: number; y: number }): Promise<void> {
  const closed = session.shoot(window, 'menu-closed')
  x11.clickAt(window, menu.x, menu.y)
  await expect.poll(() => x11.difference(closed, session.shoot(window, 'menu-open')) > 0.002, { timeout: 30_000, interval: 300 }).toBe(true)
  await pause(300)
  x11.clickAt(window, item.x, item.y)
}

describe('checks in the desktop window', () => {
  it('show the issues panel and the rule settings', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const window = await session.startWindow()
    const start = await changedFrom(window, null, 'start-screen')
    // The data-entry workspace shows the issues panel, which checks the tree it opens.
    x11.clickAt(window, at.recent.x, at.recent.y)
    const issues = await changedFrom(window, start, 'issues-panel')
    await fromToolsMenu(window, at.toolsMenu, at.rules)
    const rules = await changedFrom(window, issues, 'rule-settings')
    await fromToolsMenu(window, at.toolsMenu, at.issues)
    await changedFrom(window, rules, 'issues-again')
  })
})
