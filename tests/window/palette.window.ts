// The command palette in the real desktop window on a virtual display: typing a name
// lists the matching persons with their lives, and choosing one makes it current. The
// tree is prepared in serve mode, and where to click is measured in Chromium.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

const dated = (id: string, owner: string, type: string, date1: string, placeId: string | null = null): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, '', '')",
  [id, owner, type, date1, placeId],
]

/** A tree of a few Jansens; the points of its recent entry and of the toolbar's search field. */
async function prepare(): Promise<{ recent: Point; search: Point }> {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      place('sneek', 'Sneek'),
      ...person('anna', 'Anna', 'Jansen'),
      ['UPDATE persons SET sex = ? WHERE id = ?', ['F', 'anna']],
      dated('anna-b', 'anna', 'BIRT', '1850', 'sneek'),
      dated('anna-d', 'anna', 'DEAT', '1920-03-03'),
      ...person('piet', 'Piet', 'Jansen'),
      ['UPDATE persons SET sex = ? WHERE id = ?', ['M', 'piet']],
      dated('piet-b', 'piet', 'BIRT', '1878-06-12', 'sneek'),
      ...person('jan', 'Jan', 'Jansen'),
      ...person('klaas', 'Klaas', 'Smit'),
    ])
    const recent = await reopenFromRecentList(page, 'Familie Jansen')
    const search = await centreOf(page.locator('[data-tour=search]'))
    return { recent, search }
  })
}

describe('the command palette in the desktop window', () => {
  it('lists the persons a typed name finds and makes the chosen one current', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.clickAt(main, at.search.x, at.search.y)
    const empty = await untilChangedFrom(main, opened, 'palette-open')
    x11.typeText(main, 'jansen')
    const found = await untilChangedFrom(main, empty, 'palette-persons')
    expect(x11.difference(found, empty)).toBeGreaterThan(0.01)
    x11.pressKeys(main, 'Down')
    x11.pressKeys(main, 'Return')
    const chosen = await untilChangedFrom(main, found, 'person-chosen')
    expect(x11.difference(chosen, opened)).toBeGreaterThan(0.01)
  })
})
