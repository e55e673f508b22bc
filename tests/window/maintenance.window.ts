// The maintenance, groups and thesaurus panels in the real desktop window on a virtual
// display: each chosen from its menu by typing its name and drawn (not blank, different
// from the screen before); the maintenance panel's preview shown for typed text. Where to
// click is measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()

const women = JSON.stringify({ match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }] })
const seed: Statement[] = [
  ...person('p1', 'Anna', 'ij'),
  ...person('p2', 'Jan', 'Dijk'),
  ...person('p3', 'Grietje', 'van ij'),
  ['UPDATE persons SET sex = ? WHERE id IN (?, ?)', ['F', 'p1', 'p3']],
  place('pl1', 'Wier'),
  ["INSERT INTO groups (id, name, kind, query_json, color, created_at) VALUES ('g1', 'Vrouwen', 'query', ?, '#aa3355', 'x')", [women]],
]

/** Makes the tree in serve mode and measures the menus and the maintenance panel's find field. */
async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Dijk')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, seed)
    const points: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Dijk') }
    const tools = page.getByRole('button', { name: 'Extra', exact: true })
    points.tools = await centreOf(tools)
    points.window = await centreOf(page.getByRole('button', { name: 'Venster', exact: true }))
    await tools.click()
    await page.getByRole('menuitem', { name: 'Onderhoud', exact: true }).click()
    const find = await boxOf(page.locator('[data-panel=maintenance]').getByRole('textbox', { name: 'Zoeken naar' }))
    await page.getByRole('button', { name: 'Venster', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Groepen', exact: true }).click()
    points.group = await centreOf(page.locator('[data-panel=groups]').getByRole('button', { name: /Vrouwen/ }))
    return Object.assign(points, { find })
  })
}

describe('tidying panels in the desktop window', () => {
  it('show maintenance with a replace preview, a query group with its members and the thesaurus', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    const maintenance = await chooseFromMenuByTyping(session, main, at.tools, 'Onderhoud', opened, 'maintenance')
    await session.clickIntoField(main, at.find, 'maintenance-find-focused')
    x11.typeText(main, 'ij')
    const preview = await session.untilChangedFrom(main, maintenance, 'maintenance-preview')
    const groups = await chooseFromMenuByTyping(session, main, at.window, 'Groepen', preview, 'groups')
    x11.clickAt(main, at.group.x, at.group.y)
    const group = await session.untilChangedFrom(main, groups, 'group-detail')
    await chooseFromMenuByTyping(session, main, at.window, 'Thesaurus', group, 'thesaurus')
  })
})
