// The person card's frame and its facts and other-data tabs as a person uses them: tabs
// in the stored order and dragged into a new one, facts added through the type picker
// (a custom event among them), moved and deleted with undo, the flags and the todos.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { loggedLabels, openCard, undo } from './support/personCard'
import { useSession } from './support/session'
import { person, queryTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const orderedFact = (id: string, type: string, sortOrder: number, description: string | null = null): Statement => [
  'INSERT INTO facts (id, owner_type, owner_id, type, sort_order, description, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
  [id, 'person', 'p1', type, sortOrder, description, stamp, stamp],
]

const rows: Statement[] = [
  ...person('p1', 'Jan', 'Jansen'),
  orderedFact('b1', 'BIRT', 0),
  orderedFact('bp', 'BAPM', 1),
  orderedFact('cf', 'CONF', 2),
  orderedFact('o1', 'OCCU', 3, 'bakker'),
]

const prefs = (page: Page) => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs)
const cardTabs = (page: Page) => page.locator('[data-tour=person-card] [role=tablist]')
const tabNames = (page: Page) => cardTabs(page).getByRole('tab').allTextContents()
const otherFacts = async (page: Page) =>
  (await queryTree<{ id: string; type: string; custom_type: string | null }>(page, "SELECT id, type, custom_type FROM facts WHERE owner_id = 'p1' AND id NOT IN ('b1', 'bp') ORDER BY sort_order, created_at")).map(
    (row) => row.custom_type ?? row.type,
  )
const shownRows = (page: Page) => page.locator('[data-tour=card-facts] [data-fact-row] > span:first-child').allTextContents()
const factRows = (page: Page) => page.locator('[data-tour=card-facts] [data-fact-id]')

describe('the person card tabs', () => {
  it('follow the stored order with missing tabs put back and hidden ones left out, and take a dragged tab to its new place', async () => {
    const { page, close } = await openCard(session, 'Familie Tab', rows, 'p1', 'Persoon')
    await page.evaluate(() => {
      const prefs = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs').prefs
      prefs.card.tabs = ['notes', 'misc', 'person', 'media', 'unknown']
      // The person tab stays whatever the list says.
      prefs.card.hidden = ['religion', 'marriage', 'history', 'person']
    })
    await expect.poll(() => tabNames(page)).toEqual(['Notities', 'Diversen', 'Persoon', 'Bronnen', 'Media'])

    // Dragged to the left a tab lands before its target, to the right after it.
    await cardTabs(page).getByRole('tab', { name: 'Media' }).dragTo(cardTabs(page).getByRole('tab', { name: 'Notities' }))
    await expect.poll(() => tabNames(page)).toEqual(['Media', 'Notities', 'Diversen', 'Persoon', 'Bronnen'])
    await cardTabs(page).getByRole('tab', { name: 'Notities' }).dragTo(cardTabs(page).getByRole('tab', { name: 'Persoon' }))
    await expect.poll(() => tabNames(page)).toEqual(['Media', 'Diversen', 'Persoon', 'Notities', 'Bronnen'])
    expect((await prefs(page)).card.tabs).toEqual(['media', 'history', 'misc', 'person', 'notes', 'religion', 'marriage', 'sources'])

    // A request for the facts opens the person tab; one for a hidden tab changes nothing.
    await cardTabs(page).getByRole('tab', { name: 'Diversen' }).click()
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showCardTab('history'))
    await page.locator('[data-misc-tab]').waitFor()
    await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showCardTab('facts'))
    await page.locator('[data-tour=card-facts]').waitFor()
    // Asked for twice in a row, a tab opens both times.
    for (let time = 0; time < 2; time++) {
      await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showCardTab('notes'))
      await expect.poll(() => cardTabs(page).getByRole('tab', { selected: true }).textContent()).toBe('Notities')
      await cardTabs(page).getByRole('tab', { name: 'Persoon' }).click()
    }
    await close()
  })
})

describe('the facts tab', () => {
  it('lists a second fact of a vital group as another fact, adds one from the picker, moves it up and deletes it, each step undone', async () => {
    const { page, close } = await openCard(session, 'Familie Feit', rows, 'p1', 'Persoon')
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep'])
    await expect.poll(() => page.locator('[data-key-data]').textContent()).toContain('bakker')
    // Closed rows show no editor until clicked; a second click closes again.
    const confirmation = factRows(page).first()
    expect(await confirmation.locator('article').count()).toBe(0)
    await confirmation.locator('[data-fact-row]').click()
    await confirmation.locator('article').waitFor()
    expect(await confirmation.locator('[data-fact-row]').getAttribute('aria-expanded')).toBe('true')
    await confirmation.locator('[data-fact-row]').click()
    await expect.poll(() => confirmation.locator('article').count()).toBe(0)

    await page.getByRole('button', { name: 'Feit toevoegen' }).click()
    const search = page.getByRole('combobox', { name: 'Zoek een feit of typ een eigen naam…' })
    await search.fill('opleid')
    // A part of a name still offers the typed text as an event of its own, after the match.
    await expect.poll(() => page.locator('[data-fact-picker]').getByRole('option').allTextContents()).toEqual(['Opleiding', '“opleid” toevoegen als eigen feit'])
    await search.press('Enter')
    await expect.poll(() => otherFacts(page)).toEqual(['CONF', 'OCCU', 'EDUC'])
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep', 'Opleiding'])
    // The new row has the cursor in its date field.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Opleiding — datum')

    const added = factRows(page).nth(2)
    // Moved above the occupation, the confirmation still stays behind the baptism.
    await added.getByRole('button', { name: 'Omhoog' }).click()
    await expect.poll(() => otherFacts(page)).toEqual(['CONF', 'EDUC', 'OCCU'])
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Opleiding', 'Beroep'])
    await undo(page)
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep', 'Opleiding'])
    // The new row stayed open through the move and its undo.
    await factRows(page).first().locator('[data-fact-row]').click()
    expect(await factRows(page).first().getByRole('button', { name: 'Omhoog' }).isDisabled()).toBe(true)
    expect(await factRows(page).last().getByRole('button', { name: 'Omlaag' }).isDisabled()).toBe(true)

    await factRows(page).nth(2).getByRole('button', { name: 'Feit verwijderen' }).click()
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep'])
    await undo(page)
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep', 'Opleiding'])
    expect(await loggedLabels(page)).toEqual(['Opleiding toegevoegd'])
    await undo(page)
    await expect.poll(() => otherFacts(page)).toEqual(['CONF', 'OCCU'])
    await close()
  })

  it('adds a custom event typed in the picker, which the picker then offers by name and never twice', async () => {
    const { page, close } = await openCard(session, 'Familie Kermis', rows, 'p1', 'Persoon')
    const search = page.getByRole('combobox', { name: 'Zoek een feit of typ een eigen naam…' })
    const options = page.locator('[data-fact-picker]').getByRole('option')
    await page.getByRole('button', { name: 'Feit toevoegen' }).click()
    // An existing name offers no new event, in whatever case it is typed.
    await search.fill('DOOP')
    await expect.poll(() => options.allTextContents()).toEqual(['Doop', 'Volwassendoop'])
    await search.fill('Kermis')
    await expect.poll(() => options.allTextContents()).toEqual(['“Kermis” toevoegen als eigen feit'])
    await search.press('Enter')
    await expect.poll(() => shownRows(page)).toEqual(['Belijdenis', 'Beroep', 'Kermis'])
    expect(await queryTree(page, "SELECT type, custom_type FROM facts WHERE custom_type IS NOT NULL")).toEqual([{ type: 'EVEN', custom_type: 'Kermis' }])
    expect(await loggedLabels(page)).toEqual(['Kermis toegevoegd'])

    // Recent first: the new event, then the types the tree used (birth is no choice here).
    await page.getByRole('button', { name: 'Feit toevoegen' }).click()
    await expect.poll(() => page.locator('[data-fact-picker]').getByRole('group', { name: 'Laatst gebruikt' }).getByRole('option').allTextContents()).toEqual(['Kermis', 'Doop', 'Belijdenis', 'Beroep'])
    await search.fill('kermis')
    await expect.poll(() => options.allTextContents()).toEqual(['Kermis'])
    // The arrow keys wrap around the shown options.
    await search.fill('')
    await search.press('ArrowUp')
    expect(await options.last().getAttribute('aria-selected')).toBe('true')
    await search.press('Escape')
    await close()
  })
})

describe('the other-data tab', () => {
  it('stores the living choice, privacy and switches, and keeps the person\'s todos', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Divers',
      [...person('p1', 'Jan', 'Jansen'), ['INSERT INTO facts (id, owner_type, owner_id, type, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)', ['bu', 'person', 'p1', 'BURI', stamp, stamp]]],
      'p1',
      'Diversen',
    )
    const flags = () => queryTree(page, "SELECT living, privacy, stillborn, exclude_from_checks FROM persons WHERE id = 'p1'")
    const living = page.getByLabel('In leven')
    expect(await living.locator('option:checked').textContent()).toBe('Overleden (volgt uit het overlijden)')
    await living.selectOption('living')
    await expect.poll(flags).toEqual([{ living: 1, privacy: 'auto', stillborn: 0, exclude_from_checks: 0 }])
    await living.selectOption('unknown')
    await page.getByLabel('Privacy').selectOption('private')
    await page.getByRole('switch', { name: 'Doodgeboren' }).click()
    await page.getByRole('switch', { name: 'Uitsluiten van controle' }).click()
    await expect.poll(flags).toEqual([{ living: null, privacy: 'private', stillborn: 1, exclude_from_checks: 1 }])
    expect((await loggedLabels(page)).at(-1)).toBe('Persoonsgegevens gewijzigd (exclude_from_checks)')

    const field = page.getByRole('textbox', { name: 'Wat moet er nog worden uitgezocht?' })
    await page.getByText('Niets uit te zoeken.').waitFor()
    await field.fill('   ')
    await field.press('Enter')
    await field.fill(' Doopboek Ee nakijken ')
    await field.press('Enter')
    await field.fill('Militieregister')
    await page.getByRole('button', { name: 'Toevoegen' }).click()
    const todos = page.locator('[data-todos] li')
    await expect.poll(() => todos.allTextContents()).toEqual(['Doopboek Ee nakijken', 'Militieregister'])
    expect(await field.inputValue()).toBe('')
    await expect.poll(() => page.getByRole('tab', { name: /^Diversen/ }).textContent()).toBe('Diversen2')

    // A ticked todo goes below the open ones.
    await page.getByRole('checkbox', { name: 'Doopboek Ee nakijken' }).check()
    await expect.poll(() => todos.allTextContents()).toEqual(['Militieregister', 'Doopboek Ee nakijken'])
    await todos.last().getByRole('button', { name: 'Verwijderen' }).click()
    await expect.poll(() => todos.allTextContents()).toEqual(['Militieregister'])
    expect((await loggedLabels(page)).slice(-4)).toEqual(['Uitzoeken toegevoegd: Doopboek Ee nakijken', 'Uitzoeken toegevoegd: Militieregister', 'Uitzoeken afgevinkt', 'Uitzoeken verwijderd'])
    await close()
  })
})
