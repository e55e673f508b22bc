// Opening a panel from the Window menu: measured in the served page, clicked in the window.
import type { Page } from 'playwright-core'
import * as x11 from '../../support/x11'
import { centreOf, pause, type Point } from './desktopSession'

/** Opens a panel from the Window menu in the served page, giving the two points clicked. */
export async function openFromWindowMenu(page: Page, item: string): Promise<[Point, Point]> {
  const menu = page.getByRole('button', { name: 'Venster', exact: true })
  const menuPoint = await centreOf(menu)
  await menu.click()
  const entry = page.getByRole('menuitem', { name: item, exact: true })
  const entryPoint = await centreOf(entry)
  await entry.click()
  return [menuPoint, entryPoint]
}

/** Clicks the points in the window one after another, as a person would. */
export async function clickThrough(window: string, points: readonly Point[]): Promise<void> {
  for (const point of points) {
    x11.clickAt(window, point.x, point.y)
    await pause(700)
  }
}
