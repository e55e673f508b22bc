// The managers of the shared records as a person uses them: the source list, the
// institution manager and the place manager, each opened from the Window menu.
import { join } from 'node:path'
import type { Locator, Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { citation, fact, person, place, queryTree, seedTree, source } from './support/treeData'

const session = useSession()

async function openTreeWithPanel(name: string, menuItem: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: menuItem, exact: true }).click()
  return { page, close: () => context.close() }
}

async function undo(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Ongedaan maken/ }).click()
}

/** The text of every row of a manager's list, in order. */
const rowTexts = (list: Locator) => list.getByRole('listitem').allTextContents()

/** Commits a text field the way a person does: select all, type, Enter. */
async function commit(field: Locator, text: string): Promise<void> {
  await field.fill(text)
  await field.press('Enter')
}

/** Opens a place picker, types and takes the suggestion (or the offer) whose text begins with `option`. */
async function pickPlace(page: Page, picker: string, typed: string, option: string | RegExp): Promise<void> {
  await page.getByRole('button', { name: picker, exact: true }).click()
  await page.getByRole('combobox', { name: picker }).fill(typed)
  await page.getByRole('option', { name: option }).first().click()
}

const toast = (page: Page, message: string) => page.getByText(`Er ging iets mis: ${message}`).first()

describe('the source list', () => {
  it('finds by abbreviation, takes wildcard signs literally, shows the uses, and brings a deleted source back with its citations', async () => {
    const { page, close } = await openTreeWithPanel('Familie Bronsma', 'Bronnen')
    await page.getByText('Nog geen bronnen.').waitFor()
    await page.getByText('Kies een bron om te bewerken.').waitFor()

    await seedTree(page, [
      ...person('p1', 'Jan', 'Jansen'),
      fact('f1', 'person', 'p1', 'BIRT'),
      fact('f2', 'relationship', 'r1', 'MARR'),
      source('s1', 'Doopboek Dokkum', { abbreviation: 'DTB-DK' }),
      source('s2', 'Volkstelling', { author: 'Rijksarchief' }),
      source('s3', '100% zeker'),
      source('s4', 'a_b'),
      citation('c1', 's1', 'person', 'p1', 0, '12'),
      citation('c2', 's1', 'name', 'p1-name', 1),
      citation('c3', 's1', 'fact', 'f1', 2),
      citation('c4', 's1', 'fact', 'f2', 3),
      citation('c5', 's1', 'parent_child', 'pc1', 4),
    ])
    const list = page.getByRole('list', { name: 'Bronnen' })
    await expect.poll(() => rowTexts(list)).toEqual(['100% zeker0', 'a_b0', 'Doopboek Dokkum5', 'Volkstelling0'])

    const search = page.getByLabel('Filter op titel of auteur')
    for (const [typed, titles] of [
      ['dtb', ['Doopboek Dokkum5']],
      ['rijks', ['Volkstelling0']],
      ['%', ['100% zeker0']],
      ['_', ['a_b0']],
      ['geen bron', []],
    ] as const) {
      await search.fill(typed)
      await expect.poll(() => rowTexts(list)).toEqual(titles)
    }
    await page.getByText('Nog geen bronnen.').waitFor()
    await search.fill('')

    await list.getByRole('button', { name: /Doopboek/ }).click()
    await page.getByText('Gebruikt op 5 plaats(en)').waitFor()
    const uses = page.locator('[data-panel=sources]').getByRole('button', { name: /^(Jan Jansen|feit|ouder-kindrelatie)/ })
    await expect.poll(() => uses.allTextContents()).toEqual(['Jan Jansen · 12', 'Jan Jansen', 'Jan Jansen', 'feit', 'ouder-kindrelatie'])
    expect(await Promise.all((await uses.all()).map((use) => use.isEnabled()))).toEqual([true, true, true, false, false])

    // A web address without scheme becomes one https link; a blank title is refused and kept.
    await commit(page.getByLabel('Webadres', { exact: true }), 'www.archieven.nl/dokkum')
    await page.getByRole('button', { name: 'https://www.archieven.nl/dokkum' }).waitFor()
    await commit(page.getByLabel('Titel', { exact: true }), '  ')
    await toast(page, 'source title must not be empty').waitFor()
    expect(await queryTree(page, 'SELECT title FROM sources WHERE id = ?', ['s1'])).toEqual([{ title: 'Doopboek Dokkum' }])

    await page.getByRole('button', { name: 'Bron verwijderen' }).click()
    await page.getByText('Kies een bron om te bewerken.').waitFor()
    await expect.poll(() => rowTexts(list)).toEqual(['100% zeker0', 'a_b0', 'Volkstelling0'])
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM citations')).toEqual([{ n: 0 }])

    await undo(page)
    await expect.poll(() => rowTexts(list)).toEqual(['100% zeker0', 'a_b0', 'Doopboek Dokkum5', 'Volkstelling0'])
    expect(await queryTree(page, 'SELECT id, page FROM citations ORDER BY sort_order')).toEqual([
      { id: 'c1', page: '12' },
      { id: 'c2', page: null },
      { id: 'c3', page: null },
      { id: 'c4', page: null },
      { id: 'c5', page: null },
    ])
    await close()
  })

  it('creates a source the search hides without showing an editor for it', async () => {
    const { page, close } = await openTreeWithPanel('Familie Nieuwenhuis', 'Bronnen')
    await page.getByLabel('Filter op titel of auteur').fill('kerk')
    await page.getByRole('button', { name: 'Nieuwe bron' }).click()
    await expect.poll(async () => (await queryTree(page, 'SELECT title FROM sources')).length).toBe(1)
    expect(await page.getByText('Kies een bron om te bewerken.').isVisible()).toBe(true)
    await page.getByLabel('Filter op titel of auteur').fill('')
    await page.getByRole('list', { name: 'Bronnen' }).getByRole('button', { name: /Nieuwe bron/ }).waitFor()
    await close()
  })
})

describe('the institution manager', () => {
  it('creates, renames, reads years, deletes and undoes, the fact that named the institution included', async () => {
    const { page, close } = await openTreeWithPanel('Familie Kerkhof', 'Religieuze instellingen')
    await page.getByText('Nog geen instellingen.').waitFor()
    await page.getByText('Kies een instelling.').waitFor()

    await page.getByRole('button', { name: 'Nieuwe instelling' }).click()
    const name = page.getByLabel('Naam', { exact: true })
    await expect.poll(() => name.inputValue()).toBe('Nieuwe instelling')
    expect(await page.getByLabel('Soort', { exact: true }).inputValue()).toBe('church')
    const [{ id }] = await queryTree<{ id: string }>(page, 'SELECT id FROM institutions')

    await commit(name, 'Grote Kerk')
    const list = page.getByRole('list', { name: 'Religieuze instellingen' })
    await expect.poll(() => rowTexts(list)).toEqual(['Grote Kerk'])
    await commit(name, '   ')
    await page.getByLabel('Soort', { exact: true }).selectOption('cemetery')
    // Typed, stored, and shown once the stored year has come back (unchanged, the text stays).
    for (const [typed, stored, shown] of [
      ['1850abc', 1850, '1850'],
      ['0', null, ''],
      ['abc', null, 'abc'],
      ['1795', 1795, '1795'],
      ['', null, ''],
    ] as const) {
      await commit(page.getByLabel('Van (jaar)'), typed)
      await expect.poll(async () => (await queryTree(page, 'SELECT from_year FROM institutions'))[0]?.from_year).toBe(stored)
      await expect.poll(() => page.getByLabel('Van (jaar)').inputValue()).toBe(shown)
    }
    expect(await queryTree(page, 'SELECT name, kind FROM institutions')).toEqual([{ name: 'Grote Kerk', kind: 'cemetery' }])

    // A place: the row shows its own name after a middle dot.
    await seedTree(page, [place('fr', 'Friesland'), place('dok', 'Dokkum', 'fr'), ...person('p1', 'Jan', 'Jansen'), fact('f1', 'person', 'p1', 'BAPM', { institutionId: id })])
    await pickPlace(page, 'plaats', 'Dokk', /^Dokkum/)
    await expect.poll(() => rowTexts(list)).toEqual(['Grote Kerk · Dokkum'])
    expect((await page.getByRole('button', { name: 'plaats', exact: true }).textContent())?.trim()).toBe('Dokkum, Friesland')

    await page.getByRole('button', { name: 'Instelling verwijderen' }).click()
    await page.getByText('Nog geen instellingen.').waitFor()
    await page.getByText('Kies een instelling.').waitFor()
    expect(await queryTree(page, 'SELECT institution_id FROM facts')).toEqual([{ institution_id: null }])

    await undo(page)
    await expect.poll(() => rowTexts(list)).toEqual(['Grote Kerk · Dokkum'])
    expect(await queryTree(page, 'SELECT institution_id FROM facts')).toEqual([{ institution_id: id }])
    await close()
  })
})

describe('the place manager', () => {
  it('filters by path, keeps the hierarchy free of cycles, merges and deletes by the rules', async () => {
    const { page, close } = await openTreeWithPanel('Familie Plaatsman', 'Plaatsen')
    await page.getByText('Kies een plaats om te bewerken.').waitFor()
    await seedTree(page, [
      place('nl', 'Nederland'),
      place('nh', 'Noord-Holland', 'nl'),
      place('ams', 'Amsterdam', 'nh'),
      place('hlm', 'Haarlem', 'nh'),
      place('fr', 'Friesland', 'nl'),
      place('dok', 'Dokkum', 'fr'),
      place('e1', 'Ede'),
      place('e2', 'ede'),
      ...person('p1', 'Jan', 'Jansen'),
      fact('f1', 'person', 'p1', 'BIRT', { placeId: 'hlm' }),
      fact('f2', 'person', 'p1', 'DEAT', { placeId: 'hlm' }),
      ['UPDATE places SET latitude = 52.37, longitude = 4.9, geo_source = ? WHERE id = ?', ['manual', 'ams']],
    ])
    const list = page.getByRole('list', { name: 'Plaatsen' })
    const row = (text: string) => list.getByRole('button').filter({ hasText: new RegExp(`^${text}`) })
    await expect.poll(() => rowTexts(list)).toEqual([
      'Amsterdam, Noord-Holland, Nederland0',
      'Dokkum, Friesland, Nederland0',
      'Ede0',
      'ede0',
      'Friesland, Nederland0',
      'Haarlem, Noord-Holland, Nederland2',
      'Nederland0',
      'Noord-Holland, Nederland0',
    ])
    expect(await list.getByRole('img', { name: '52.3700, 4.9000 · handmatig' }).count()).toBe(1)

    const filter = page.getByLabel('Filter op plaats')
    for (const typed of ['holland', '  HOLLAND  ']) {
      await filter.fill(typed)
      await expect.poll(() => rowTexts(list)).toEqual([
        'Amsterdam, Noord-Holland, Nederland0',
        'Haarlem, Noord-Holland, Nederland2',
        'Noord-Holland, Nederland0',
      ])
    }

    // In use by facts: no delete, but a hint to merge.
    await row('Haarlem').click()
    const deleteButton = page.getByRole('button', { name: 'Plaats verwijderen' })
    expect(await deleteButton.isDisabled()).toBe(true)
    expect(await page.getByTitle('In gebruik: voeg samen in plaats van verwijderen').count()).toBe(1)

    // Only sub-places: the button is there, the command refuses.
    await row('Noord-Holland').click()
    await deleteButton.click()
    await toast(page, 'place is still in use; merge it instead').waitFor()
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM places WHERE id = ?', ['nh'])).toEqual([{ n: 1 }])

    // No place may lie within itself or one of its sub-places.
    for (const [typed, option] of [
      ['Amsterdam', /^Amsterdam/],
      ['Noord-Holland', /^Noord-Holland/],
    ] as const) {
      await pickPlace(page, 'Hoort bij', typed, option)
      await toast(page, 'a place cannot lie within itself or one of its own sub-places').waitFor()
    }
    expect(await queryTree(page, 'SELECT parent_id FROM places WHERE id = ?', ['nh'])).toEqual([{ parent_id: 'nl' }])
    expect((await page.getByRole('button', { name: 'Hoort bij', exact: true }).textContent())?.trim()).toBe('Nederland')

    // Nor be merged into one of its sub-places.
    await pickPlace(page, 'Samenvoegen met…', 'Amsterdam', /^Amsterdam/)
    await toast(page, 'cannot merge a place into one of its own sub-places').waitFor()
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM places')).toEqual([{ n: 8 }])

    // A merge moves the facts and selects the place that stays.
    await filter.fill('')
    await row('Haarlem').click()
    await pickPlace(page, 'Samenvoegen met…', 'Amsterdam', /^Amsterdam/)
    await expect.poll(() => page.getByLabel('Naam', { exact: true }).inputValue()).toBe('Amsterdam')
    await expect.poll(async () => (await rowTexts(list)).filter((text) => text.includes('Holland'))).toEqual([
      'Amsterdam, Noord-Holland, Nederland2',
      'Noord-Holland, Nederland0',
    ])
    expect(await queryTree(page, 'SELECT DISTINCT place_id FROM facts')).toEqual([{ place_id: 'ams' }])
    await undo(page)
    await row('Haarlem').waitFor()
    expect(await queryTree(page, 'SELECT DISTINCT place_id FROM facts')).toEqual([{ place_id: 'hlm' }])

    // Cleared parent: a top-level place whose path is its own name; one undo puts it back.
    await row('Dokkum').click()
    await page.getByRole('button', { name: 'Plaats wissen' }).click()
    await row('Dokkum0').waitFor()
    expect(await rowTexts(list)).toContain('Dokkum0')
    await undo(page)
    await row('Dokkum, Friesland, Nederland').waitFor()

    // A place without uses goes; the hint shows.
    await row('Ede0').first().click()
    await page.getByRole('button', { name: 'Plaats verwijderen' }).click()
    await page.getByText('Kies een plaats om te bewerken.').waitFor()
    expect(await queryTree(page, 'SELECT name FROM places WHERE name LIKE ?', ['ede'])).toHaveLength(1)

    await page.getByRole('button', { name: 'Nieuwe plaats' }).click()
    await expect.poll(() => page.getByLabel('Naam', { exact: true }).inputValue()).toBe('Nieuwe plaats')
    await close()
  })
})
