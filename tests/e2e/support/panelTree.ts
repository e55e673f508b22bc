// A new tree holding prepared rows, with one panel opened from the menu bar.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { createTreeFromStart } from './newTree'
import { openMainPage } from './page'
import type { Session } from './session'
import { seedTree, type Statement } from './treeData'

export interface PanelOpening {
  /** The menu bar's menu and its item, by their Dutch names. */
  menu: string
  item: string
  /** The panel's test id, waited for. */
  testId: string
  /** What to do after the rows are in and before the menu is opened. */
  before?: (page: Page) => Promise<void>
}

export async function treeWithPanel(session: Session, treeName: string, rows: Statement[], opening: PanelOpening): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), treeName)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await seedTree(page, rows)
  await opening.before?.(page)
  await page.getByRole('button', { name: opening.menu, exact: true }).click()
  await page.getByRole('menuitem', { name: opening.item, exact: true }).click()
  await page.getByTestId(opening.testId).waitFor()
  return { page, close: () => context.close() }
}
