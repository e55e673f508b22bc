// Searching the tree's text as a person does: Edit > Search puts the cursor in the search
// panel, an unfound spelling is recorded as a variant and then finds its group, query
// syntax typed into the field is only text, a hit opens its person or its panel, the
// query mode keeps its persons as a group, similar names follow a rename and its undo at
// once, and the palette shows text hits too.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { fact, person, place, queryTree, seedTree, source, type Statement } from './support/treeData'

const session = useSession()

const variant = (id: string, canonical: string, spelling: string): Statement => [
  "INSERT INTO name_variants (id, kind, canonical, variant, is_builtin) VALUES (?, 'surname', ?, ?, 0)",
  [id, canonical, spelling],
]
const rebuiltIndex: Statement[] = searchIndexRebuildStatements().map(({ sql, params }) => [sql, params ?? []])

const panel = (page: Page) => page.locator('[data-panel=search]')
const field = (page: Page) => panel(page).getByRole('searchbox')
// A name entry keeps the blanks of its empty parts; the page shows them as one.
const hitNames = async (page: Page) => (await panel(page).locator('[data-section=person] li').allTextContents()).map((text) => text.replace(/\s+/g, ' '))
const current = (page: Page) =>
  page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId as string | null)

async function search(page: Page, text: string): Promise<void> {
  await field(page).fill(text)
  await field(page).press('Enter')
}

describe('the search panel', () => {
  it('finds spellings of a group, treats query syntax as text, opens hits and keeps a query as a group', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Jansen')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      // The built-in Jansen group also holds Janssens; this tree keeps Jansen and Janssen only.
      ["DELETE FROM name_variants WHERE kind = 'surname' AND canonical = 'Jansen'"],
      variant('v1', 'Jansen', 'Jansen'),
      variant('v2', 'Jansen', 'Janssen'),
      ...person('jan', 'Jan', 'Jansen'),
      ...person('piet', 'Piet', 'Janssen'),
      ...person('anna', 'Anna', 'Janssens'),
      ...person('klaas', 'Klaas', 'Bakker'),
      place('lwd', 'Leeuwarden'),
      fact('jan-b', 'person', 'jan', 'BIRT', { placeId: 'lwd' }),
      source('dtb', 'Doopboek Leeuwarden'),
      ...rebuiltIndex,
    ])

    await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Zoeken(?! en)/ }).click()
    await expect.poll(() => field(page).evaluate((input) => input === document.activeElement)).toBe(true)

    // Jansz is no spelling of the group yet: recorded as one, it finds the group's names.
    await page.keyboard.type('jansz')
    await panel(page).getByText('Niets gevonden.').waitFor()
    const form = panel(page).getByTestId('search-variant')
    expect(await form.textContent()).toContain('"jansz" is een variant van')
    await form.getByLabel('Spelling in de boom').fill('Jansen')
    expect(await form.getByLabel('Soort').inputValue()).toBe('surname')
    await form.getByRole('button', { name: 'Opslaan als variant' }).click()
    await page.getByText('"jansz" is nu een variant van "Jansen"').waitFor()
    await panel(page).getByText('2 resultaten').waitFor()
    expect((await hitNames(page)).sort()).toEqual(['Jan JansenJan Jansen', 'Piet JanssenPiet Janssen'])
    expect(await panel(page).locator('mark').allTextContents()).toEqual(['Jansen', 'Janssen'])

    // A stem finds its longer words; without the group's spellings only the typed word counts.
    await search(page, 'Jansen')
    await panel(page).getByText('3 resultaten').waitFor()
    await panel(page).getByText('Spellingsvarianten').click()
    await search(page, 'jansz')
    await panel(page).getByText('Niets gevonden.').waitFor()
    await panel(page).getByText('Spellingsvarianten').click()

    for (const text of ['"AND OR *', 'NEAR(jansen', 'content: "', '(((']) {
      await search(page, text)
      await panel(page).getByText('Niets gevonden.').waitFor()
    }
    expect(await page.getByText(/Er ging iets mis/).count()).toBe(0)

    await search(page, 'leeuwarden')
    await panel(page).getByText('3 resultaten').waitFor()
    expect(await panel(page).locator('section h3').allTextContents()).toEqual(['Gebeurtenissen 1', 'Bronnen 1', 'Plaatsen 1'])
    await screenshot(page, 'search-panel.png')
    await panel(page).locator('[data-section=fact] button').click()
    await expect.poll(() => current(page)).toBe('jan')
    await panel(page).locator('[data-section=source] button').click()
    await page.locator('.dv-tab', { hasText: 'Bronnen' }).waitFor()

    await page.locator('.dv-tab', { hasText: 'Zoeken' }).click()
    await panel(page).getByRole('tab', { name: 'Zoekopdracht' }).click()
    await panel(page).getByRole('button', { name: 'Zoeken', exact: true }).click()
    await panel(page).getByText('4 resultaten').waitFor()
    await panel(page).getByLabel('Naam van de groep').fill('Allen')
    await panel(page).getByRole('button', { name: 'Opslaan als groep (vast)' }).click()
    await page.getByText('Groep "Allen" opgeslagen').waitFor()
    expect(await queryTree(page, 'SELECT g.name, g.kind, count(m.person_id) AS n FROM groups g JOIN group_members m ON m.group_id = g.id GROUP BY g.id')).toEqual([
      { name: 'Allen', kind: 'manual', n: 4 },
    ])
    await context.close()
  })
  it('finds a renamed person by a misspelling of the new name at once, and by the old one again after undo', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Bakker')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('klaas', 'Klaas', 'Bakker'), ...person('anna', 'Anna', 'Visser'), ...rebuiltIndex])
    await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Zoeken(?! en)/ }).click()
    await panel(page).getByText('Vergelijkbaar').click()
    await search(page, 'bakkre')
    await panel(page).getByText('1 resultaten').waitFor()
    await panel(page).locator('[data-section=person] button').click()
    await expect.poll(() => current(page)).toBe('klaas')

    await page.locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
    const surname = page.locator('[data-tour=person-card]').getByRole('textbox', { name: 'Achternaam' })
    await surname.fill('Wiersma')
    await surname.press('Tab')
    await expect.poll(() => queryTree(page, 'SELECT surname FROM names WHERE person_id = ?', ['klaas'])).toEqual([{ surname: 'Wiersma' }])
    await page.locator('.dv-tab', { hasText: 'Zoeken' }).click()
    await search(page, 'wiersme')
    await panel(page).getByText('1 resultaten').waitFor()
    await search(page, 'bakkre')
    await panel(page).getByText('Niets gevonden.').waitFor()

    await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
    await page.getByRole('menuitem', { name: /^Ongedaan maken/ }).click()
    await expect.poll(() => queryTree(page, 'SELECT surname FROM names WHERE person_id = ?', ['klaas'])).toEqual([{ surname: 'Bakker' }])
    await search(page, 'bakkre')
    await panel(page).getByText('1 resultaten').waitFor()
    await search(page, 'wiersme')
    await panel(page).getByText('Niets gevonden.').waitFor()
    await context.close()
  })
})

describe('the command palette', () => {
  it('shows text hits by kind, with the words found marked', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Dokkum')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('aaltje', 'Aaltje', 'Visser'), place('dok', 'Dokkum'), fact('a-b', 'person', 'aaltje', 'BIRT', { placeId: 'dok' }), source('s', 'Trouwboek Dokkum'), ...rebuiltIndex])
    await page.locator('[data-tour=search]').click()
    const palette = page.getByTestId('command-palette')
    await palette.waitFor()
    await page.keyboard.type('dokkum')
    await expect.poll(() => palette.locator('[role=option]').allTextContents()).toEqual(['DokkumAaltje Visser', 'Trouwboek Dokkum', 'Dokkum'])
    expect(await palette.locator('[role=option] mark').allTextContents()).toEqual(['Dokkum', 'Dokkum', 'Dokkum'])
    await screenshot(page, 'palette-text-hits.png')
    await palette.locator('[role=option]').nth(1).click()
    await page.locator('.dv-tab', { hasText: 'Bronnen' }).waitFor()
    await context.close()
  })
})
