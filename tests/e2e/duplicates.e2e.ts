// Finding duplicates and merging them as a person does: the duplicates panel from the
// Tools menu, "not the same", the merge dialog with its choices, and undo.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'

const dated = (id: string, owner: string, type: string, date1: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?)",
  [id, owner, type, date1, stamp, stamp],
]
const sex = (id: string, code: string): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [code, id]]

async function menu(page: Page, menuName: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menuName, exact: true }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

// By CSS, not by role: while the merge dialog is open the page behind it is hidden from the accessibility tree.
const pairRows = (page: Page) => page.locator('[data-panel=duplicates] li')

describe('the duplicates panel and the merge dialog', () => {
  it('lists look-alikes, forgets a pair marked not the same, merges with the chosen values and undoes the merge', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('j1', 'Jan', 'Visser'),
      ...person('j2', 'Jan', 'Visser'),
      ...person('a1', 'Anna', 'Bakker'),
      ...person('a2', 'Anna', 'Bakker'),
      ...person('k', 'Klaas', 'Smit'),
      sex('j1', 'M'),
      sex('j2', 'M'),
      sex('a1', 'F'),
      sex('a2', 'F'),
      dated('bj1', 'j1', 'BIRT', '1850-03-01'),
      dated('bj2', 'j2', 'BIRT', '1850-03-01'),
      dated('dj2', 'j2', 'DEAT', '1920-06-12'),
      dated('ba1', 'a1', 'BIRT', '1855'),
      dated('ba2', 'a2', 'BIRT', '1855'),
    ])

    await menu(page, 'Extra', 'Dubbelen')
    await page.getByText('2 mogelijke dubbelen').waitFor()
    const jan = pairRows(page).filter({ hasText: 'Jan Visser' })
    await expect.poll(() => jan.textContent()).toContain('80%')
    expect(await jan.textContent()).toContain('Jan Visser (1-3-1850 – 12-6-1920)')
    expect(await jan.textContent()).toContain('Zelfde voornamen; Zelfde achternaam; Zelfde geboortedatum; Zelfde geslacht')

    await pairRows(page).filter({ hasText: 'Anna Bakker' }).getByRole('button', { name: 'Niet dezelfde' }).click()
    await page.getByText('1 mogelijke dubbele').waitFor()
    expect(await queryTree(page, 'SELECT * FROM not_duplicates')).toEqual([{ person_a: 'a1', person_b: 'a2' }])

    await jan.getByRole('button', { name: 'Vergelijken' }).click()
    const dialog = page.getByRole('dialog', { name: 'Samenvoegen: Jan Visser' })
    await dialog.getByText('80% overeenkomst ·').waitFor()
    await expect.poll(() => jan.evaluate((row) => row.className)).toContain('ring-2')
    const deathRow = dialog.getByRole('row', { name: /Overlijden/ })
    expect(await deathRow.getAttribute('data-differs')).toBe('true')
    expect(await deathRow.textContent()).toContain('—')
    await dialog.getByRole('button', { name: 'Beste per veld' }).click()
    expect(await deathRow.getByRole('radio').nth(1).isChecked()).toBe(true)
    expect(await dialog.getByRole('row', { name: /Naam/ }).getByRole('radio').first().isChecked()).toBe(true)

    await dialog.getByRole('button', { name: 'Samenvoegen' }).click()
    await page.getByText('Personen samengevoegd').first().waitFor()
    await dialog.waitFor({ state: 'detached' })
    await page.getByText('Geen dubbelen gevonden.').waitFor()
    expect(await queryTree(page, 'SELECT id FROM persons ORDER BY id')).toEqual([{ id: 'a1' }, { id: 'a2' }, { id: 'j1' }, { id: 'k' }])
    expect(await queryTree(page, "SELECT id, owner_id FROM facts WHERE type = 'DEAT'")).toEqual([{ id: 'dj2', owner_id: 'j1' }])

    await menu(page, 'Bewerken', /^Ongedaan maken/)
    await expect.poll(async () => (await queryTree(page, 'SELECT COUNT(*) AS n FROM persons'))[0]).toEqual({ n: 5 })
    await page.getByRole('button', { name: 'Opnieuw zoeken' }).click()
    await page.getByText('1 mogelijke dubbele').waitFor()
    await context.close()
  })
})
