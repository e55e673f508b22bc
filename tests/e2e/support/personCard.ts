// A small tree made by a test, shown on the person card of one of its persons.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import type { Session } from './session'
import { createTreeFromStart } from './newTree'
import { openMainPage } from './page'
import { queryTree, seedTree, type Statement } from './treeData'

/** A new tree holding the rows, with the person card on the given person and tab. */
export async function openCard(session: Session, name: string, rows: Statement[], personId: string, tab: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await seedTree(page, rows)
  await selectPerson(page, personId)
  await page.getByRole('tab', { name: new RegExp(`^${tab}(?![a-z])`) }).click()
  return { page, close: () => context.close() }
}

export async function selectPerson(page: Page, personId: string): Promise<void> {
  await page.evaluate((id) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select(id), personId)
}

/** Opens the facts tab's row of the fact and gives its editor. */
export async function openFact(page: Page, factId: string) {
  const row = page.locator(`[data-fact-id="${factId}"] [data-fact-row]`)
  if ((await row.getAttribute('aria-expanded')) !== 'true') await row.click()
  const editor = page.locator(`article[data-fact="${factId}"]`)
  await editor.waitFor()
  return editor
}

export async function undo(page: Page): Promise<void> {
  // The main menu's, not a card's own edit button.
  await page.getByRole('navigation', { name: 'Hoofdmenu' }).getByRole('button', { name: 'Bewerken', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Ongedaan maken/ }).click()
}

/** The change-log label of each command still in force, oldest first. */
export async function loggedLabels(page: Page): Promise<string[]> {
  const rows = await queryTree<{ label: string }>(
    page,
    'SELECT MIN(command_label) AS label FROM changes WHERE undone = 0 GROUP BY command_id ORDER BY MIN(seq)',
  )
  return rows.map((row) => row.label)
}

/** The generic error toast with the given message. */
export const errorToast = (page: Page, message: string) => page.getByText(`Er ging iets mis: ${message}`).first()
