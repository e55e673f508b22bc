// The person card as it stands: the names editor and the vital cards of the current
// person, each change one command with its change-log label.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { useSession } from './support/session'
import { queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const namelessPerson = (id: string): Statement => ['INSERT INTO persons (id, created_at, updated_at) VALUES (?, ?, ?)', [id, stamp, stamp]]

async function openTree(name: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('[data-tour=person-card]').waitFor()
  return { page, close: () => context.close() }
}

/** Makes a person current the way a click on a list row does. */
async function select(page: Page, personId: string): Promise<void> {
  await page.evaluate((id) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    app.config.globalProperties.$pinia._s.get('selection').select(id)
  }, personId)
}

/** The change-log labels of the commands, oldest first. */
async function changeLabels(page: Page): Promise<string[]> {
  const rows = await queryTree<{ label: string }>(page, 'SELECT command_label AS label FROM changes GROUP BY command_id ORDER BY MIN(seq)')
  return rows.map((row) => row.label)
}

const card = (page: Page) => page.locator('[data-tour=person-card]')

describe('the names editor', () => {
  it('turns a new person\'s given name and surname into one primary name, in an add and an update', async () => {
    const { page, close } = await openTree('Familie Jansen')
    await expect.poll(() => card(page).textContent()).toContain('Kies een persoon in de lijst')
    await seedTree(page, [namelessPerson('p1')])
    await select(page, 'p1')

    const given = card(page).getByRole('textbox', { name: 'Voornamen' })
    await given.click()
    await page.keyboard.type('Jan')
    await page.keyboard.press('Tab')
    // The cursor goes on into the next field of the name the draft became.
    await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.field)).toBe('nickname')
    await card(page).getByRole('textbox', { name: 'Achternaam' }).click()
    await page.keyboard.type('Jansen')
    await page.keyboard.press('Tab')

    await expect.poll(() => queryTree(page, 'SELECT given, surname, is_primary FROM names WHERE person_id = ?', ['p1'])).toEqual([
      { given: 'Jan', surname: 'Jansen', is_primary: 1 },
    ])
    expect(await changeLabels(page)).toEqual(['Naam toegevoegd: Jan', 'Naam gewijzigd: Jan → Jan Jansen'])
    await expect.poll(() => card(page).getByRole('heading', { level: 2 }).textContent()).toBe('Jan Jansen')
    await close()
  })

  it('puts the stored text back on Escape, adds a second name, makes it primary and removes it', async () => {
    const { page, close } = await openTree('Familie Visser')
    await seedTree(page, [namelessPerson('p1'), ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', ['n1', 'p1', 'Anna', 'Visser']]])
    await select(page, 'p1')
    const given = card(page).getByRole('textbox', { name: 'Voornamen' })
    await given.fill('Annie')
    await given.press('Escape')
    expect(await given.inputValue()).toBe('Anna')

    await card(page).getByRole('button', { name: 'Naam toevoegen' }).click()
    await expect.poll(() => card(page).getByRole('button', { name: 'Maak hoofdnaam' }).count()).toBe(1)
    const second = card(page).locator('[data-block="1"]')
    await second.getByRole('textbox', { name: 'Voornamen' }).fill('Ans')
    await second.getByRole('textbox', { name: 'Voornamen' }).press('Enter')
    await expect.poll(() => queryTree(page, "SELECT type, is_primary FROM names WHERE given = 'Ans'")).toEqual([{ type: 'aka', is_primary: 0 }])
    await second.getByRole('button', { name: 'Maak hoofdnaam' }).click()
    // The primary name is listed first.
    await expect.poll(() => card(page).locator('[data-block="0"]').getByRole('textbox', { name: 'Voornamen' }).inputValue()).toBe('Ans')
    await card(page).locator('[data-block="0"]').getByRole('button', { name: 'Naam verwijderen' }).click()
    await expect.poll(() => queryTree(page, 'SELECT given, is_primary FROM names')).toEqual([{ given: 'Anna', is_primary: 1 }])
    await close()
  })
})

describe('the vital cards', () => {
  const vitalCard = (page: Page, label: string) => card(page).getByRole('article', { name: label, exact: true })
  const dateField = (page: Page, label: string) => vitalCard(page, label).getByRole('textbox', { name: `${label} — datum` })

  async function typeDate(page: Page, label: string, text: string): Promise<void> {
    const field = dateField(page, label)
    await field.click()
    await field.fill(text)
    await field.press('Enter')
  }

  const storedDates = (page: Page) =>
    queryTree(page, "SELECT type, date_kind, date1, date_text FROM facts WHERE owner_id = 'p1' ORDER BY type")

  it('shows the age at death, and refuses a death before the birth with the check\'s text', async () => {
    const { page, close } = await openTree('Familie de Vries')
    await seedTree(page, [namelessPerson('p1')])
    await select(page, 'p1')
    await typeDate(page, 'Geboorte', '12-3-1850')
    await typeDate(page, 'Overlijden', '11-3-1920')
    await expect.poll(() => vitalCard(page, 'Overlijden').textContent()).toContain('69 jaar geworden')
    expect(await changeLabels(page)).toEqual(['Geboorte toegevoegd: 12-3-1850', 'Overlijden toegevoegd: 11-3-1920'])

    await typeDate(page, 'Overlijden', '1-1-1800')
    const refusal = vitalCard(page, 'Overlijden').getByRole('alert')
    await refusal.waitFor()
    expect(await refusal.textContent()).toMatch(/komt vóór/)
    await expect.poll(() => dateField(page, 'Overlijden').inputValue()).toBe('11-3-1920')
    expect(await storedDates(page)).toEqual([
      { type: 'BIRT', date_kind: 'exact', date1: '1850-03-12', date_text: null },
      { type: 'DEAT', date_kind: 'exact', date1: '1920-03-11', date_text: null },
    ])
    expect(await changeLabels(page)).toHaveLength(2)
    await close()
  })

  it('never stores a date that does not exist, and stores "ca. 1850" as about 1850', async () => {
    const { page, close } = await openTree('Familie Bakker')
    await seedTree(page, [namelessPerson('p1')])
    await select(page, 'p1')
    await typeDate(page, 'Geboorte', '30-2-1850')
    await vitalCard(page, 'Geboorte').getByText('Deze datum bestaat niet. Pas hem aan of druk op Esc.').waitFor()
    await page.keyboard.press('Tab')
    expect(await storedDates(page)).toEqual([])
    expect(await changeLabels(page)).toEqual([])

    const field = dateField(page, 'Geboorte')
    await field.focus()
    await field.press('Escape')
    expect(await field.inputValue()).toBe('')
    await typeDate(page, 'Geboorte', 'ca. 1850')
    await expect.poll(() => storedDates(page)).toEqual([{ type: 'BIRT', date_kind: 'about', date1: '1850', date_text: null }])
    await expect.poll(() => field.inputValue()).toBe('ca. 1850')
    await close()
  })

  it('takes a date picked in the calendar, where the day may stay empty', async () => {
    const { page, close } = await openTree('Familie Kok')
    await seedTree(page, [namelessPerson('p1')])
    await select(page, 'p1')
    await vitalCard(page, 'Geboorte').getByRole('button', { name: 'Geboorte — datum — Kies in kalender' }).click()
    const calendar = page.getByRole('dialog')
    await calendar.getByRole('spinbutton', { name: 'Jaar' }).fill('1850')
    await calendar.getByRole('combobox', { name: 'Maand' }).selectOption({ label: 'maart' })
    await calendar.getByRole('spinbutton', { name: 'Dag' }).fill('31')
    await calendar.getByRole('spinbutton', { name: 'Dag' }).fill('')
    expect(await calendar.getByRole('button', { name: 'Overnemen' }).isEnabled()).toBe(true)
    await calendar.getByRole('spinbutton', { name: 'Dag' }).press('Enter')
    await expect.poll(() => storedDates(page)).toEqual([{ type: 'BIRT', date_kind: 'exact', date1: '1850-03', date_text: null }])
    await expect.poll(() => dateField(page, 'Geboorte').inputValue()).toBe('mrt 1850')
    await close()
  })

  it('creates a cremation when that type is chosen before the first value, and a birth from a place alone', async () => {
    const { page, close } = await openTree('Familie Smit')
    await seedTree(page, [namelessPerson('p1'), ['INSERT INTO places (id, name) VALUES (?, ?)', ['pl1', 'Dokkum']]])
    await select(page, 'p1')
    await vitalCard(page, 'Begraven').getByRole('combobox', { name: 'Soort' }).selectOption('CREM')
    await typeDate(page, 'Begraven', '1900')
    await vitalCard(page, 'Geboorte').getByRole('button', { name: 'Geboorte — plaats' }).click()
    await vitalCard(page, 'Geboorte').getByRole('combobox', { name: 'Geboorte — plaats' }).fill('Dok')
    await vitalCard(page, 'Geboorte').getByRole('option', { name: 'Dokkum' }).click()
    await expect.poll(() => queryTree(page, "SELECT type, date_kind, place_id FROM facts WHERE owner_id = 'p1' ORDER BY type")).toEqual([
      { type: 'BIRT', date_kind: 'none', place_id: 'pl1' },
      { type: 'CREM', date_kind: 'exact', place_id: null },
    ])
    await close()
  })
})
