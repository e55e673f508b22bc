// Building a person query as a person does: the search panel from the Edit menu, conditions
// added and changed field by field, all or any of them, a group and a line of descent
// chosen, and the persons found listed by name; a click makes one current.
import { join } from 'node:path'
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { screenshot } from './support/screens'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { person, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'

const born = (owner: string, date1: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?)",
  [`${owner}-birth`, owner, date1, stamp, stamp],
]
const sex = (id: string, code: string): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [code, id]]
const child = (parent: string, childId: string): Statement => ['INSERT INTO parent_child (id, parent_id, child_id) VALUES (?, ?, ?)', [`${parent}-${childId}`, parent, childId]]

const panel = (page: Page) => page.locator('[data-panel=search]')
const rows = (page: Page) => panel(page).locator('[data-query-condition]')

async function choose(select: Locator, label: string): Promise<void> {
  await select.selectOption({ label })
}

const listedNames = async (page: Page) => (await panel(page).getByRole('list', { name: 'Personen' }).locator('li button').allTextContents()).map((name) => name.trim())

/** Runs the query; the names listed, in order, become the expected ones. */
async function expectFound(page: Page, names: string[]): Promise<void> {
  await panel(page).getByRole('button', { name: 'Zoeken', exact: true }).click()
  await expect.poll(() => listedNames(page)).toEqual(names)
  expect(await panel(page).getByRole('status').textContent()).toBe(`${names.length} resultaten`)
}

describe('the query builder in the search panel', () => {
  it('builds, changes and runs a person query', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('jan', 'Jan', 'Visser'),
      ...person('anna', 'Anna', 'Bakker'),
      ...person('klaas', 'Klaas', 'Visser'),
      ...person('dirk', 'Dirk', 'Smit'),
      sex('jan', 'M'),
      sex('anna', 'F'),
      sex('klaas', 'M'),
      sex('dirk', 'M'),
      born('jan', '1850-03-01'),
      born('anna', '1855'),
      born('klaas', '1880-07-12'),
      born('dirk', '1900'),
      child('jan', 'klaas'),
      ['INSERT INTO groups (id, name, kind, created_at) VALUES (?, ?, ?, ?)', ['friezen', 'Friezen', 'manual', stamp]],
      ['INSERT INTO group_members (group_id, person_id) VALUES (?, ?)', ['friezen', 'anna']],
    ])

    await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Zoeken Ctrl+F', exact: true }).click()
    await panel(page).getByRole('tab', { name: 'Zoekopdracht' }).click()
    await panel(page).getByText('Personen die voldoen aan').waitFor()
    expect(await rows(page).count()).toBe(0)
    await expectFound(page, ['Anna Bakker', 'Dirk Smit', 'Jan Visser', 'Klaas Visser'])

    // A birth year between two years.
    await panel(page).getByRole('button', { name: 'Voorwaarde toevoegen' }).click()
    const first = rows(page).nth(0)
    expect(await first.getByLabel('Veld', { exact: true }).inputValue()).toBe('surname')
    await choose(first.getByLabel('Veld', { exact: true }), 'Geboortejaar')
    expect(await first.getByLabel('Waarde', { exact: true }).inputValue()).toBe('1900')
    await choose(first.getByLabel('Vergelijking', { exact: true }), 'tussen')
    expect([await first.getByLabel('Van', { exact: true }).inputValue(), await first.getByLabel('Tot', { exact: true }).inputValue()]).toEqual(['1800', '1900'])
    await first.getByLabel('Tot', { exact: true }).fill('1860')
    await first.getByLabel('Tot', { exact: true }).press('Tab')
    await expectFound(page, ['Anna Bakker', 'Jan Visser'])

    // And male; then either of the two.
    await panel(page).getByRole('button', { name: 'Voorwaarde toevoegen' }).click()
    const second = rows(page).nth(1)
    await choose(second.getByLabel('Veld', { exact: true }), 'Geslacht')
    expect(await second.getByLabel('Waarde', { exact: true }).inputValue()).toBe('M')
    await expectFound(page, ['Jan Visser'])
    await choose(panel(page).getByLabel('Voldoen aan', { exact: true }), 'minstens één')
    await expectFound(page, ['Anna Bakker', 'Dirk Smit', 'Jan Visser', 'Klaas Visser'])
    await screenshot(page, 'query-builder-two-conditions.png')

    // The first row removed: the men.
    await first.getByRole('button', { name: 'Voorwaarde verwijderen' }).click()
    expect(await rows(page).count()).toBe(1)
    await expectFound(page, ['Dirk Smit', 'Jan Visser', 'Klaas Visser'])

    // A group, chosen from the tree's groups.
    const only = rows(page).nth(0)
    await choose(only.getByLabel('Veld', { exact: true }), 'In groep')
    const groupChoice = only.getByLabel('Waarde', { exact: true })
    expect(await groupChoice.locator('option').allTextContents()).toEqual(['Kies een groep', 'Friezen'])
    await choose(groupChoice, 'Friezen')
    await expectFound(page, ['Anna Bakker'])

    // Jan's descendants, through the person picker, one generation deep.
    await choose(only.getByLabel('Veld', { exact: true }), 'Nageslacht van')
    await only.getByRole('combobox', { name: 'Kies een persoon' }).fill('Jan')
    await page.getByRole('option', { name: /Jan Visser/ }).click()
    await only.locator('[data-chosen-person]').getByText('Jan Visser').waitFor()
    await only.getByLabel('Generaties', { exact: true }).fill('1')
    await only.getByLabel('Generaties', { exact: true }).press('Tab')
    await expectFound(page, ['Jan Visser', 'Klaas Visser'])
    await screenshot(page, 'query-builder-descendants.png')

    await panel(page).getByRole('list', { name: 'Personen' }).getByRole('button', { name: /Klaas Visser/ }).click()
    await expect.poll(() => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId)).toBe('klaas')
    await context.close()
  })
})
