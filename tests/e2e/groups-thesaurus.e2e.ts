// The groups and thesaurus panels as a person uses them from the Window menu: groups
// with members, colour, privacy and export; a query group with its live count; the
// thesaurus edited, saved to a file and read back.
import { writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage, queueDialogAnswers } from './support/page'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

async function openWindowPanel(treeName: string, item: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), treeName)
  await page.locator('.dockview-theme-verdalin').waitFor()
  return { context, page, open: () => openItem(page, item) }
}

async function openItem(page: Page, item: string): Promise<void> {
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: item, exact: true }).click()
}

const women = { match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }] }
const queryGroup = (id: string, name: string): Statement => [
  "INSERT INTO groups (id, name, kind, query_json, color, created_at) VALUES (?, ?, 'query', ?, '#aa3355', '2026-01-01T00:00:00Z')",
  [id, name, JSON.stringify(women)],
]
const sex = (id: string, code: string): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [code, id]]

function select(page: Page, personId: string): Promise<void> {
  return page.evaluate((id) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    app.config.globalProperties.$pinia._s.get('selection').select(id)
  }, personId)
}

describe('the groups panel', () => {
  it('keeps a group with members, colour and privacy, and a query group counts what its query finds', async () => {
    const { context, page, open } = await openWindowPanel('Familie Groep', 'Groepen')
    await seedTree(page, [
      ...person('p1', 'Anna', 'Visser'),
      ...person('p2', 'Jan', 'Bakker'),
      ...person('p3', 'Grietje', 'Smit'),
      sex('p1', 'F'),
      sex('p3', 'F'),
      queryGroup('g-women', 'Vrouwen'),
    ])
    await open()
    const panel = page.locator('[data-panel=groups]')
    const rows = panel.getByRole('list', { name: 'Groepen' }).getByRole('button')
    await rows.filter({ hasText: 'Vrouwen' }).getByText('⟳ 2').waitFor()
    await panel.getByText('Kies een groep.').waitFor()

    // The query group: its count follows the data, its members cannot be edited.
    await rows.filter({ hasText: 'Vrouwen' }).click()
    const detail = panel.locator('[data-group-detail]')
    await detail.getByText('Deze groep wordt bij het openen opnieuw bepaald uit de zoekopdracht.').waitFor()
    await expect.poll(() => detail.locator('[data-members] li').allTextContents()).toEqual(['Anna Visser', 'Grietje Smit'])
    expect(await detail.getByRole('button', { name: 'Huidige persoon toevoegen' }).count()).toBe(0)
    expect(await detail.getByRole('button', { name: 'Verwijderen', exact: true }).count()).toBe(0)
    await seedTree(page, [sex('p2', 'F')])
    await rows.filter({ hasText: 'Vrouwen' }).getByText('⟳ 3').waitFor()
    await expect.poll(() => detail.locator('[data-members] li').count()).toBe(3)

    // A manual group: made, named, coloured, given a member and taken it off again.
    await panel.getByRole('button', { name: 'Groep toevoegen' }).click()
    const name = detail.getByRole('textbox', { name: 'Naam van de groep' })
    await expect.poll(() => name.inputValue()).toBe('Nieuwe groep')
    await name.fill('Friezen')
    await name.press('Enter')
    await rows.filter({ hasText: 'Friezen' }).waitFor()
    await detail.locator('input[type=color]').fill('#3366cc')
    await expect.poll(async () => (await queryTree(page, "SELECT color FROM groups WHERE name = 'Friezen'"))[0]).toEqual({ color: '#3366cc' })

    await select(page, 'p2')
    await detail.getByRole('button', { name: 'Huidige persoon toevoegen' }).click()
    await rows.filter({ hasText: 'Friezen' }).getByText('1', { exact: true }).waitFor()
    await detail.locator('[data-members] li', { hasText: 'Jan Bakker' }).waitFor()

    await detail.getByRole('combobox', { name: 'Privacy instellen…' }).selectOption('private')
    await page.getByText('Privacy van 1 persoon gewijzigd').first().waitFor()
    expect(await queryTree(page, "SELECT privacy FROM persons WHERE id = 'p2'")).toEqual([{ privacy: 'private' }])
    expect(await detail.getByRole('combobox', { name: 'Privacy instellen…' }).inputValue()).toBe('')

    await detail.getByRole('button', { name: 'Verwijderen', exact: true }).click()
    await rows.filter({ hasText: 'Friezen' }).getByText('0', { exact: true }).waitFor()

    await detail.getByRole('button', { name: 'Exporteren (GEDCOM)…' }).click()
    const exportDialog = page.getByTestId('export-dialog')
    await exportDialog.waitFor()
    expect(await exportDialog.getByTestId('export-scope').inputValue()).toBe('group')
    await page.keyboard.press('Escape')
    await exportDialog.waitFor({ state: 'detached' })

    await detail.getByRole('button', { name: 'Groep verwijderen' }).click()
    await panel.getByText('Kies een groep.').waitFor()
    await expect.poll(() => rows.allTextContents()).toEqual(['Vrouwen⟳ 3'])
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 3 }])
    await context.close()
  })
})

describe('the thesaurus panel', () => {
  it('adds and removes spellings, and a saved file read back adds nothing', async () => {
    const { context, page, open } = await openWindowPanel('Familie Spelling', 'Thesaurus')
    await open()
    const panel = page.locator('[data-panel=thesaurus]')
    await panel.getByRole('textbox', { name: 'Filter' }).fill('zwager')
    await panel.getByRole('textbox', { name: 'Hoofdspelling' }).fill('Zwagerman')
    await panel.getByRole('textbox', { name: 'Variant', exact: true }).fill('Swagerman')
    await panel.getByRole('button', { name: 'Toevoegen' }).click()
    const group = panel.locator('[data-canonical=Zwagerman]')
    await group.getByRole('button', { name: 'Swagerman verwijderen' }).waitFor()
    expect(await panel.getByRole('textbox', { name: 'Variant', exact: true }).inputValue()).toBe('')
    expect(await panel.getByRole('textbox', { name: 'Hoofdspelling' }).inputValue()).toBe('Zwagerman')

    await group.getByRole('textbox', { name: 'Variant: Zwagerman' }).fill('Zwagermans')
    await group.getByRole('textbox', { name: 'Variant: Zwagerman' }).press('Enter')
    await group.getByRole('button', { name: 'Zwagermans verwijderen' }).waitFor()
    expect(await group.getByRole('button', { name: 'Zwagerman verwijderen' }).count()).toBe(0)

    const file = join(session.backend.home, 'Documents', 'thesaurus.json')
    await queueDialogAnswers(session.backend, [file])
    await panel.getByRole('button', { name: 'Exporteren' }).click()
    await page.getByText('thesaurus.json opgeslagen').first().waitFor()
    const rowsBefore = await queryTree(page, 'SELECT COUNT(*) AS n FROM name_variants')
    await queueDialogAnswers(session.backend, [file])
    await panel.getByRole('button', { name: 'Importeren' }).click()
    await page.getByText('0 spellingen toegevoegd').first().waitFor()
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM name_variants')).toEqual(rowsBefore)

    const notThesaurus = join(session.backend.home, 'Documents', 'lijst.json')
    await writeFile(notThesaurus, '[["Zwagerman"]]')
    await queueDialogAnswers(session.backend, [notThesaurus])
    await panel.getByRole('button', { name: 'Importeren' }).click()
    await page.getByText('Er ging iets mis: Dit is geen thesaurusbestand').first().waitFor()

    await group.getByRole('button', { name: 'Swagerman verwijderen' }).click()
    await group.getByRole('button', { name: 'Swagerman verwijderen' }).waitFor({ state: 'detached' })
    await group.getByRole('button', { name: 'Groep verwijderen' }).click()
    await group.waitFor({ state: 'detached' })
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM name_variants WHERE canonical = 'Zwagerman'")).toEqual([{ n: 0 }])
    await context.close()
  })
})
