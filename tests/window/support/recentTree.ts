// The way back into a tree that most window tests measure: the window starts on the start
// screen, where the tree is opened from the recent list.
import type { Page } from 'playwright-core'
import { centreOf, type Point } from './desktopSession'

/** Closes the tree in the served page and opens it again from the recent list, giving where its entry stood. */
export async function reopenFromRecentList(page: Page, treeName: string): Promise<Point> {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
  const entry = page.getByRole('button', { name: new RegExp(`${treeName}\\.verdalin`) })
  const point = await centreOf(entry)
  await entry.click()
  await page.locator('.dockview-theme-verdalin').waitFor()
  return point
}
