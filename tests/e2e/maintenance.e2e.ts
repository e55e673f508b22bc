// The maintenance panel as a person uses it from the Tools menu: find and replace with
// its preview and one undo, removing unused places and sources, and place suggestions.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { citation, fact, person, place, queryTree, seedTree, source } from './support/treeData'

const session = useSession()

async function menu(page: Page, menuName: string, item: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: menuName, exact: true }).click()
  await page.getByRole('menuitem', { name: item }).click()
}

async function openMaintenance(treeName: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), treeName)
  await page.locator('.dockview-theme-verdalin').waitFor()
  return { context, page, panel: page.locator('[data-panel=maintenance]') }
}

const surnames = async (page: Page) => (await queryTree<{ surname: string }>(page, 'SELECT surname FROM names ORDER BY person_id')).map((row) => row.surname)

describe('the maintenance panel', () => {
  it('replaces whole words only after showing them, as one step that one undo takes back', async () => {
    const { context, page, panel } = await openMaintenance('Familie Dijkstra')
    await seedTree(page, [...person('p1', 'Jan', 'ij'), ...person('p2', 'Piet', 'Dijk'), ...person('p3', 'Klaas', 'IJsselstein'), ...person('p4', 'Anna', 'van ij')])
    await menu(page, 'Extra', 'Onderhoud')
    await panel.getByText('Zoeken en vervangen', { exact: true }).waitFor()
    expect(await panel.getByRole('combobox', { name: 'Veld' }).inputValue()).toBe('surname')

    await panel.getByRole('textbox', { name: 'Zoeken naar' }).fill('ij')
    await panel.getByRole('textbox', { name: 'Vervangen door' }).fill('y')
    await panel.getByText('4 gevonden').waitFor()
    await panel.getByRole('switch').nth(1).click()
    await panel.getByText('2 gevonden').waitFor()
    const rows = panel.locator('[data-preview] tbody tr')
    expect(await rows.allTextContents()).toEqual(['ijy', 'van ijvan y'])

    await panel.getByRole('button', { name: 'Alles vervangen' }).click()
    await page.getByText('2 waarden vervangen').first().waitFor()
    await panel.getByText('0 gevonden').waitFor()
    expect(await surnames(page)).toEqual(['y', 'Dijk', 'IJsselstein', 'van y'])
    expect(await queryTree(page, 'SELECT DISTINCT command_label FROM changes')).toEqual([{ command_label: 'Zoeken en vervangen: "ij" → "y" (2×)' }])
    expect(await panel.getByRole('button', { name: 'Alles vervangen' }).isDisabled()).toBe(true)

    await menu(page, 'Bewerken', /^Ongedaan maken/)
    await panel.getByText('2 gevonden').waitFor()
    expect(await surnames(page)).toEqual(['ij', 'Dijk', 'IJsselstein', 'van ij'])
    await context.close()
  })

  it('reads the field once per change of field or data, not once per keystroke', async () => {
    const { context, page, panel } = await openMaintenance('Familie Typer')
    await seedTree(page, [...person('p1', 'Jan', 'Dijkstra'), ...person('p2', 'Jan', 'Dijk')])
    await menu(page, 'Extra', 'Onderhoud')
    const find = panel.getByRole('textbox', { name: 'Zoeken naar' })
    await find.fill('dijk')
    await panel.getByText('2 gevonden').waitFor()
    const reads: string[] = []
    page.on('request', (request) => {
      if (request.url().includes('/ipc/query') && (request.postData() ?? '').includes('AS v FROM names')) reads.push(request.url())
    })
    await find.pressSequentially('stra', { delay: 30 })
    await panel.getByText('1 gevonden').waitFor()
    expect(reads).toEqual([])
    await panel.getByRole('combobox', { name: 'Veld' }).selectOption('given')
    await panel.getByText('0 gevonden').waitFor()
    expect(reads).toHaveLength(1)
    await context.close()
  })

  it('removes only unused places and sources, with their notes, and one undo brings them back', async () => {
    const { context, page, panel } = await openMaintenance('Familie Wiersma')
    await seedTree(page, [
      ...person('p1', 'Jan', 'Wiersma'),
      place('pl-used', 'Aalsum'),
      place('pl-free', 'Wier'),
      place('pl-parent', 'Friesland'),
      place('pl-child', 'Dokkum', 'pl-parent'),
      fact('f1', 'person', 'p1', 'BIRT', { placeId: 'pl-used' }),
      fact('f2', 'person', 'p1', 'DEAT', { placeId: 'pl-child' }),
      source('s-used', 'Doopboek'),
      source('s-free', 'Almanak'),
      citation('c1', 's-used', 'person', 'p1', 0),
      ["INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES ('n1', 'place', 'pl-free', 'verdwenen', 'x', 'x')"],
    ])
    await menu(page, 'Extra', 'Onderhoud')
    const unused = panel.locator('[data-section=unused]')
    await unused.getByText('Wier').waitFor()
    expect(await unused.locator('[data-unused=places] li').allTextContents()).toEqual(['Wier'])
    expect(await unused.locator('[data-unused=sources] li').allTextContents()).toEqual(['Almanak'])
    expect(await unused.locator('[data-unused=institutions]').count()).toBe(0)
    expect(await unused.getByRole('button', { name: '0 verwijderen' }).isDisabled()).toBe(true)

    await unused.getByRole('button', { name: 'Alles kiezen' }).click()
    await unused.getByRole('button', { name: '2 verwijderen' }).click()
    await page.getByText('2 verwijderd').first().waitFor()
    await unused.getByText('Er is niets overbodigs.').waitFor()
    expect(await queryTree(page, 'SELECT id FROM places ORDER BY id')).toEqual([{ id: 'pl-child' }, { id: 'pl-parent' }, { id: 'pl-used' }])
    expect(await queryTree(page, 'SELECT id FROM notes')).toEqual([])

    await menu(page, 'Bewerken', /^Ongedaan maken/)
    await unused.getByText('Almanak').waitFor()
    expect(await queryTree(page, 'SELECT id FROM notes')).toEqual([{ id: 'n1' }])
    await context.close()
  })

  it('keeps the place suggestion setting in the tree', async () => {
    const { context, page, panel } = await openMaintenance('Familie Plaats')
    await menu(page, 'Extra', 'Onderhoud')
    const section = panel.locator('[data-section=autocomplete]')
    await section.getByText('Plaatsen voorstellen tijdens het typen').click()
    await section.getByRole('combobox', { name: 'Pas voorstellen na … tekens' }).selectOption('2')
    await expect
      .poll(() => queryTree(page, "SELECT value FROM settings WHERE key = 'autocomplete'"))
      .toEqual([{ value: JSON.stringify({ places: false, minChars: 2 }) }])
    await context.close()
  })
})
