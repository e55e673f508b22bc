// The search panel in the real desktop window on a virtual display: Edit > Search (chosen
// by typing) opens the panel with the cursor in its field, and typing a name shows the
// hits with the words found marked. The tree is prepared in serve mode, and where to
// click is measured in Chromium.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeFromStart } from '../e2e/support/newTree'
import { fact, person, place, seedTree, source } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, untilChangedFrom, keepOnFailure } = desktopSession()

/** A tree of a few Jansens born in Sneek; the points of its recent entry and of the Edit menu. */
async function prepare(): Promise<{ recent: Point; editMenu: Point }> {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      place('sneek', 'Sneek'),
      ...person('anna', 'Anna', 'Jansen'),
      fact('anna-b', 'person', 'anna', 'BIRT', { placeId: 'sneek' }),
      ...person('piet', 'Piet', 'Janssen'),
      ...person('jan', 'Jan', 'Jansz'),
      source('dtb', 'Doopboek Sneek 1850'),
      ...searchIndexRebuildStatements().map(({ sql, params }): [string, unknown[]] => [sql, params ?? []]),
    ])
    const recent = await reopenFromRecentList(page, 'Familie Jansen')
    const editMenu = await centreOf(page.getByRole('button', { name: 'Bewerken', exact: true }))
    return { recent, editMenu }
  })
}

describe('the search panel in the desktop window', () => {
  it('opens from the Edit menu with the cursor in its field and shows what a typed name finds', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.clickAt(main, at.editMenu.x, at.editMenu.y)
    const menu = await untilChangedFrom(main, opened, 'edit-menu')
    x11.typeText(main, 'Zoeken')
    x11.pressKeys(main, 'Return')
    await untilChangedFrom(main, menu, 'search-panel')
    // The cursor is in the field: typing goes straight into the search. Tab then takes the
    // blinking cursor out of the field, so the window can settle.
    x11.typeText(main, 'jansen')
    x11.pressKeys(main, 'Tab')
    const found = await untilChangedFrom(main, menu, 'search-hits')
    x11.pressKeys(main, 'shift+Tab')
    x11.pressKeys(main, 'ctrl+a')
    x11.pressKeys(main, 'BackSpace')
    x11.pressKeys(main, 'Tab')
    const cleared = await untilChangedFrom(main, found, 'search-cleared')
    expect(x11.difference(found, cleared)).toBeGreaterThan(0.01)
  })
})
