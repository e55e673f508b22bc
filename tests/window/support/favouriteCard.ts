// The way from the start screen to a favourite person's card: the tree in the recent
// list, Window > Favourites (chosen by typing), the person's row, the card's dock tab.
// Measured in Chromium on a served page that shows the open tree, at the window's size.
import type { Page } from 'playwright-core'
import * as x11 from '../../support/x11'
import { centreOf, pause, type desktopSession, type Point } from './desktopSession'
import { reopenFromRecentList } from './recentTree'
import { chooseFromMenuByTyping } from './windowMenu'

/**
 * Closes the tree, measures each step of the way back to the person's card while taking
 * it, and measures the card's tabs by their labels.
 */
export async function measureFavouriteCard(page: Page, treeName: string, personName: RegExp, tabs: readonly string[]): Promise<Record<string, Point>> {
  const points: Record<string, Point> = { recent: await reopenFromRecentList(page, treeName) }
  await page.locator('[data-tour=person-card]').waitFor()
  const windowMenu = page.getByRole('button', { name: 'Venster', exact: true })
  points.windowMenu = await centreOf(windowMenu)
  await windowMenu.click()
  // The window chooses this item by typing its name: the menu's rows stand a little apart
  // in Chromium and WebKitGTK, too far for a measured click on the tenth row.
  await page.getByRole('menuitem', { name: 'Favorieten', exact: true }).click()
  const row = page.locator('[data-panel=favorites]').getByRole('button', { name: personName })
  points.row = await centreOf(row)
  await row.click()
  const cardTab = page.locator('.dv-tab', { hasText: 'Persoonskaart' })
  points.cardTab = await centreOf(cardTab)
  await cardTab.click()
  for (const tab of tabs) points[tab] = await centreOf(page.getByRole('tab', { name: new RegExp(`^${tab}(?![a-z])`) }))
  return points
}

/**
 * Takes the measured way in the desktop window: opens the tree, chooses Favourites, the
 * person and the card's tab. Gives the window and its settled look at the card.
 */
export async function walkToFavouriteCard(session: ReturnType<typeof desktopSession>, at: Record<string, Point>): Promise<{ main: string; shown: string }> {
  const { main, opened } = await session.openRecentTree(at.recent)
  const favourites = await chooseFromMenuByTyping(session, main, at.windowMenu, 'Favorieten', opened, 'favourites')
  // Choosing the row changes little in the favourites panel itself: the card shows the choice.
  x11.clickAt(main, at.row.x, at.row.y)
  await pause(1000)
  x11.clickAt(main, at.cardTab.x, at.cardTab.y)
  return { main, shown: await session.untilChangedFrom(main, favourites, 'card') }
}
