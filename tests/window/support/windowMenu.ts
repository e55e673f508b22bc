// Opening a panel from a menu: measured in the served page, clicked or typed in the window.
import type { Page } from 'playwright-core'
import * as x11 from '../../support/x11'
import { centreOf, pause, type desktopSession, type Point } from './desktopSession'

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

/** Opens the menu, types the item's name and takes it; gives the settled look of what it opened. */
export async function chooseFromMenuByTyping(
  session: ReturnType<typeof desktopSession>,
  window: string,
  menu: Point,
  item: string,
  before: string,
  name: string,
): Promise<string> {
  x11.clickAt(window, menu.x, menu.y)
  await session.untilChangedFrom(window, before, `${name}-menu`)
  x11.typeText(window, item)
  x11.pressKeys(window, 'Return')
  return session.untilChangedFrom(window, before, name)
}
