// The tree's own name: read from the open tree, and changed the way a person does.
import type { Page } from 'playwright-core'
import { queryTree } from './treeData'

export const treeName = async (page: Page) =>
  (await queryTree<{ value: string }>(page, "SELECT value FROM meta WHERE key = 'tree_name'"))[0].value

/** Renames the tree through the File menu's dialog and waits for the frame's heading. */
export async function renameTree(page: Page, name: string): Promise<void> {
  await page.getByRole('button', { name: 'Bestand' }).click()
  await page.getByRole('menuitem', { name: 'Stamboom hernoemen…' }).click()
  const dialog = page.getByRole('dialog', { name: 'Stamboom hernoemen…' })
  await dialog.getByLabel('Naam').fill(name)
  await dialog.getByRole('button', { name: 'Opslaan' }).click()
  await page.getByRole('heading', { level: 1, name }).waitFor()
}
