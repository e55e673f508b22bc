// A new tree with the place manager open and the given rows in it.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { createTreeFromStart } from './newTree'
import { openMainPage } from './page'
import type { Session } from './session'
import { seedTree, type Statement } from './treeData'

export async function openPlaceManager(session: Session, name: string, seed: Statement[]): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Plaatsen', exact: true }).click()
  await seedTree(page, seed)
  return { page, close: () => context.close() }
}
