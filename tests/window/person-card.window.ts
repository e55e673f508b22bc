// The person card in the real desktop window: a person opened from the favourites shows
// the names editor and the vital cards. Where to click is measured in Chromium on the same
// page at the window's size.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { inServedPage } from './support/servePage'

const { home, openRecentTree, settled, untilChangedFrom, keepOnFailure } = desktopSession()

const vital = (id: string, type: string, date1: string) =>
  [
    "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', 'p1', ?, 'exact', ?, 'dokkum', '2026-01-01', '2026-01-01')",
    [id, type, date1],
  ] as [string, unknown[]]

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      ...person('p1', 'Jan', 'Jansen'),
      place('dokkum', 'Dokkum'),
      vital('birth', 'BIRT', '1850-03-12'),
      vital('death', 'DEAT', '1920-03-11'),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
    ])
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
    const recent = page.getByRole('button', { name: /Familie Jansen\.verdalin/ })
    const points = { recent: await centreOf(recent) }
    await recent.click()
    await page.locator('[data-tour=person-card]').waitFor()
    const windowMenu = page.getByRole('button', { name: 'Venster', exact: true })
    const windowMenuPoint = await centreOf(windowMenu)
    await windowMenu.click()
    const favouritesItem = page.getByRole('menuitem', { name: 'Favorieten', exact: true })
    const favouritesPoint = await centreOf(favouritesItem)
    await favouritesItem.click()
    const row = page.locator('[data-panel=favorites]').getByRole('button', { name: /Jan Jansen/ })
    const rowPoint = await centreOf(row)
    await row.click()
    // The favourites open as a tab beside the card.
    const cardTab = page.locator('.dv-tab', { hasText: 'Persoonskaart' })
    const cardTabPoint = await centreOf(cardTab)
    await cardTab.click()
    await page.getByText('69 jaar geworden').waitFor()
    return { ...points, windowMenu: windowMenuPoint, favourites: favouritesPoint, row: rowPoint, cardTab: cardTabPoint }
  })
}

describe('the person card in the desktop window', () => {
  it('shows a favourite person with names and vital cards', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await openRecentTree(at.recent)
    x11.clickAt(main, at.windowMenu.x, at.windowMenu.y)
    const menu = await untilChangedFrom(main, opened, 'window-menu')
    x11.clickAt(main, at.favourites.x, at.favourites.y)
    const favourites = await untilChangedFrom(main, menu, 'favourites')
    // Choosing the row may change no more than its mark: the card behind it takes the person.
    x11.clickAt(main, at.row.x, at.row.y)
    const chosen = await settled(main, 'favourite-chosen')
    x11.clickAt(main, at.cardTab.x, at.cardTab.y)
    await untilChangedFrom(main, chosen, 'person-card')
  })
})
