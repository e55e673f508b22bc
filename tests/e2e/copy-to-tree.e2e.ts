// Copying a person of a shared tree into one's own tree the way a person does: from the
// Person menu, through the choices and the preview, into a tree opened from the recent list.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()
const documents = () => join(session.backend.home, 'Documents')

/** Runs a store's action in the page and answers what it gives back. */
function inStore(page: Page, store: string, script: string): Promise<unknown> {
  return page.evaluate(
    ([name, body]) => {
      const stores = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
      return new Function('store', `return (async () => { ${body} })()`)(stores.get(name))
    },
    [store, script],
  )
}

describe('copy to my tree', () => {
  it('copies the chosen person with the copy source into the chosen tree, leaving a shielded one out', async () => {
    const { page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, documents(), 'Mijn boom')
    const ownPath = (await inStore(page, 'tree', 'return store.tree.path')) as string
    await inStore(page, 'tree', 'await store.close()')
    await createTreeFromStart(page, session.backend, documents(), 'Gedeeld')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('anna', 'Anna', 'Post'),
      ...person('jan', 'Jan', 'Post'),
      ...person('lotte', 'Lotte', 'Geheim'),
      ['UPDATE persons SET living = 0'],
      ["UPDATE persons SET privacy = 'shielded' WHERE id = 'lotte'"],
      ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', ['pc1', 'anna', 'jan']],
      ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', ['pc2', 'jan', 'lotte']],
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['hub_tree_id', 'hub-1']],
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['hub_role', 'editor']],
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['shared_by', 'Piet de Vries']],
    ])
    // Opened again, the tree knows it is shared with the user.
    const sharedPath = (await inStore(page, 'tree', 'return store.tree.path')) as string
    await inStore(page, 'tree', `await store.close(); await store.openPath(${JSON.stringify(sharedPath)})`)
    await inStore(page, 'selection', "store.select('anna')")

    await page.getByRole('button', { name: 'Persoon', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Kopiëren naar mijn stamboom…' }).click()
    const dialog = page.getByTestId('copy-to-tree-dialog')
    await dialog.waitFor()
    expect(await dialog.getByTestId('copy-next').isDisabled()).toBe(true)
    expect(await dialog.getByTestId('copy-target').locator('option').allTextContents()).toEqual(['—', 'Mijn boom'])
    await dialog.getByTestId('copy-scope').selectOption('ancestors')
    await dialog.getByTestId('copy-target').selectOption(ownPath)
    await dialog.getByTestId('copy-next').click()

    const preview = dialog.getByTestId('copy-preview')
    await preview.waitFor()
    await preview.getByText('2 personen worden gekopieerd.').waitFor()
    await preview.getByText('1 afgeschermde personen blijven achter.').waitFor()
    await preview.getByText(/overgenomen uit gedeelde boom van Piet de Vries, \d{4}-\d{2}-\d{2}/).waitFor()
    await screenshot(dialog, 'copy-preview-chromium.png')

    await dialog.getByTestId('copy-run').click()
    await dialog.getByTestId('copy-done').getByText('2 personen gekopieerd naar Mijn boom.', { exact: false }).waitFor()
    // What the copy analysed is let go once it is in the target tree.
    expect(await inStore(page, 'copyToTree', 'return store.copyPrep')).toBeNull()
    await dialog.getByTestId('copy-done').getByRole('button', { name: 'Sluiten' }).click()
    await dialog.waitFor({ state: 'detached' })
    expect(await inStore(page, 'tree', 'return store.tree.path')).toBe(sharedPath)

    await inStore(page, 'tree', `await store.close(); await store.openPath(${JSON.stringify(ownPath)})`)
    const names = await queryTree<{ given: string }>(page, 'SELECT given FROM names ORDER BY given')
    const copySources = await queryTree(page, "SELECT id FROM sources WHERE title LIKE 'overgenomen uit gedeelde boom van Piet de Vries,%'")
    expect(names.map((row) => row.given)).toEqual(['Anna', 'Jan'])
    expect(copySources).toHaveLength(1)
  })
})
