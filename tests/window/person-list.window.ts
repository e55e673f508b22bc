// The person list in the real desktop window: a tree opens with its first person
// current, the quick filter narrows the list as it is typed, a row click shows that
// person, and the columns menu opens from the group's header and closes on Escape.
// Where to click is measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { boxOf, centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, openRecentTree, untilChangedFrom, clickIntoField, keepOnFailure } = session

const givenNames = ['Jan', 'Sjoerd', 'Anna', 'Trijntje', 'Douwe', 'Wytske']
const surnames = ['Bosma', 'Hoekstra', 'Jansen', 'Zijlstra']

const birth = (id: string, year: number): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_date, place_id, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, 'dokkum', '2026-01-01', '2026-01-01')",
  [`${id}-b`, id, `${year}-04-12`, 2378497 + (year - 1800) * 365],
]

/** Makes a tree of 48 persons in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    const rows = Array.from({ length: 48 }, (_, i) => {
      const id = `p${String(i).padStart(2, '0')}`
      return [...person(id, givenNames[i % givenNames.length]!, surnames[i % surnames.length]!), birth(id, 1800 + i * 3)]
    })
    await seedTree(page, [place('dokkum', 'Dokkum'), ...rows.flat()])
    const points = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const filter = page.getByTestId('person-filter')
    await page.locator('[data-testid=person-rows] [data-person-id]').first().waitFor()
    const filterBox = await boxOf(filter)
    await filter.fill('jan')
    const third = page.locator('[data-testid=person-rows] [aria-rowindex="3"][data-person-id]')
    const rowPoint = await centreOf(third)
    const columns = page.getByRole('button', { name: 'Kolommen' })
    return { ...points, filter: filterBox, row: rowPoint, columns: await centreOf(columns) }
  })
}

describe('the person list in the desktop window', () => {
  it('opens with the first person current, filters as typed, shows a chosen row and opens the columns menu', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    await clickIntoField(main, at.filter, 'person-filter-focused')
    x11.typeText(main, 'jan')
    const filtered = await untilChangedFrom(main, opened, 'person-list-filtered')
    x11.clickAt(main, at.row.x, at.row.y)
    const chosen = await untilChangedFrom(main, filtered, 'person-list-row-chosen')
    x11.clickAt(main, at.columns.x, at.columns.y)
    const menu = await untilChangedFrom(main, chosen, 'person-list-columns-menu')
    x11.pressKeys(main, 'Escape')
    await untilChangedFrom(main, menu, 'person-list-menu-closed')
  })
})
