// The editor of one fact as a person uses it on the person card: a residence's period typed
// side by side, its place with province and country, the institution, and the participants.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { loggedLabels, openCard, openFact, undo } from './support/personCard'
import { useSession } from './support/session'
import { fact, person, queryTree, type Statement } from './support/treeData'

const session = useSession()

const typedPlace = (id: string, name: string, type: string | null, parentId: string | null): Statement => [
  'INSERT INTO places (id, name, type, parent_id) VALUES (?, ?, ?, ?)',
  [id, name, type, parentId],
]

const dateOf = async (page: Page, id: string) =>
  (await queryTree<{ date_kind: string; date1: string | null; date2: string | null }>(page, 'SELECT date_kind, date1, date2 FROM facts WHERE id = ?', [id]))[0]

const rows: Statement[] = [
  ...person('p1', 'Jan', 'Jansen'),
  ...person('p2', 'Piet', 'Smit'),
  fact('r1', 'person', 'p1', 'RESI'),
  fact('o1', 'person', 'p1', 'OCCU'),
  typedPlace('nl', 'Nederland', 'country', null),
  typedPlace('fr', 'Friesland', 'province', 'nl'),
  typedPlace('dk', 'Dokkum', 'city', 'fr'),
  typedPlace('ee', 'Ee', null, null),
  ['INSERT INTO institutions (id, name) VALUES (?, ?)', ['i1', 'Grote Kerk']],
]

describe('the fact editor', () => {
  it('stores a residence period side by side and refuses a side that is no single date or lies before the other', async () => {
    const { page, close } = await openCard(session, 'Familie Woon', rows, 'p1', 'Persoon')
    const residence = await openFact(page, 'r1')
    const from = residence.getByRole('textbox', { name: 'Adres — Van' })
    const to = residence.getByRole('textbox', { name: 'Adres — Tot' })
    const refusal = residence.getByRole('alert')

    await from.fill('1965')
    await from.press('Tab')
    await expect.poll(() => dateOf(page, 'r1')).toEqual({ date_kind: 'period', date1: '1965', date2: null })
    await to.fill('1960')
    await to.press('Enter')
    await refusal.filter({ hasText: 'Typ een datum zoals 1-5-1965, mei 1965 of 1965' }).waitFor()
    expect(await to.getAttribute('aria-invalid')).toBe('true')
    expect(await dateOf(page, 'r1')).toEqual({ date_kind: 'period', date1: '1965', date2: null })
    await to.fill('12-8-1977')
    await to.press('Enter')
    await expect.poll(() => dateOf(page, 'r1')).toEqual({ date_kind: 'period', date1: '1965', date2: '1977-08-12' })
    await expect.poll(() => refusal.count()).toBe(0)
    expect(await to.inputValue()).toBe('12-8-1977')

    await from.fill('ca. 1965')
    await from.press('Enter')
    await refusal.waitFor()
    await from.fill('mei 1965')
    await from.press('Enter')
    await expect.poll(() => dateOf(page, 'r1')).toEqual({ date_kind: 'period', date1: '1965-05', date2: '1977-08-12' })
    expect((await loggedLabels(page)).at(-1)).toBe('Adres gewijzigd: van mei 1965 tot 12-8-1977')

    // Both sides emptied in quick succession: one empty date, and still the period input.
    await from.fill('')
    await from.press('Tab')
    await to.fill('')
    await to.press('Tab')
    await expect.poll(() => dateOf(page, 'r1')).toEqual({ date_kind: 'none', date1: null, date2: null })
    await from.waitFor()

    // The town with its province and country; a place without them shows dashes.
    await residence.getByRole('button', { name: 'Plaats', exact: true }).click()
    await residence.getByRole('combobox', { name: 'Plaats' }).fill('dok')
    await residence.getByRole('option', { name: /^Dokkum/ }).click()
    await expect.poll(async () => (await queryTree(page, "SELECT place_id FROM facts WHERE id = 'r1'"))[0]?.place_id).toBe('dk')
    await expect.poll(() => residence.locator('[data-province]').textContent()).toBe('Friesland')
    expect(await residence.locator('[data-country]').textContent()).toBe('Nederland')
    const town = residence.getByRole('button', { name: 'Plaats', exact: true })
    expect(await town.textContent()).toContain('Dokkum, Friesland, Nederland')
    await town.click()
    await residence.getByRole('combobox', { name: 'Plaats' }).fill('Ee')
    await residence.getByRole('option', { name: /^Ee/ }).first().click()
    await expect.poll(() => residence.locator('[data-country]').textContent()).toBe('–')
    expect(await residence.locator('[data-province]').textContent()).toBe('–')

    // Escape puts the stored street back without saving.
    const street = residence.getByLabel('Straat en huisnummer')
    await street.fill('Dijk 4')
    await street.press('Enter')
    await street.fill('Dijk 5')
    await street.press('Escape')
    await expect.poll(async () => (await queryTree(page, "SELECT address FROM facts WHERE id = 'r1'"))[0]?.address).toBe('Dijk 4')
    expect(await street.inputValue()).toBe('Dijk 4')
    await close()
  })

  it('adds participants by person or by name with the default role, changes and removes them, and sets the institution', async () => {
    const { page, close } = await openCard(session, 'Familie Getuige', rows, 'p1', 'Persoon')
    const occupation = await openFact(page, 'o1')
    await occupation.getByRole('button', { name: 'Details tonen' }).click()
    const add = occupation.getByRole('combobox', { name: 'Getuige of aangever toevoegen…' })
    await add.fill('Piet')
    await page.getByRole('option', { name: /^Piet Smit/ }).click()
    await add.fill('Klaas de Vries')
    await add.press('Enter')
    const participants = () => queryTree(page, "SELECT person_id, name_text, role FROM fact_participants WHERE fact_id = 'o1' ORDER BY sort_order")
    await expect.poll(participants).toEqual([
      { person_id: 'p2', name_text: null, role: 'witness' },
      { person_id: null, name_text: 'Klaas de Vries', role: 'witness' },
    ])
    await occupation.getByText('2 getuige(n)').waitFor()

    const rowsShown = occupation.locator('[data-participant]')
    await rowsShown.nth(0).getByLabel('Rol').selectOption({ label: 'Aangever' })
    await expect.poll(async () => (await participants())[0].role).toBe('declarant')
    await rowsShown.nth(1).getByRole('button', { name: 'Getuige verwijderen' }).click()
    await expect.poll(() => rowsShown.count()).toBe(1)
    await undo(page)
    await expect.poll(() => rowsShown.count()).toBe(2)
    expect((await loggedLabels(page)).slice(-2)).toEqual(['Getuige toegevoegd', 'Getuige gewijzigd'])

    const institution = occupation.getByLabel('Instelling')
    await institution.selectOption({ label: 'Grote Kerk' })
    await expect.poll(async () => (await queryTree(page, "SELECT institution_id FROM facts WHERE id = 'o1'"))[0]?.institution_id).toBe('i1')
    await institution.selectOption({ label: 'Geen instelling' })
    await expect.poll(async () => (await queryTree(page, "SELECT institution_id FROM facts WHERE id = 'o1'"))[0]?.institution_id).toBe(null)

    // The cause of death is not offered for an occupation without one.
    expect(await occupation.getByLabel('Doodsoorzaak').count()).toBe(0)

    // A linked participant opens that person.
    await rowsShown.nth(0).getByRole('button', { name: 'Piet Smit' }).click()
    await expect
      .poll(() => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId))
      .toBe('p2')
    await close()
  })
})

describe('the findings on a fact', () => {
  it('colour its editor by the worst level and list their messages under it', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Bevinding',
      [
        ...person('p1', 'Jan', 'Jansen'),
        fact('d1', 'person', 'p1', 'DEAT'),
        ['UPDATE facts SET date_kind = ?, date1 = ? WHERE id = ?', ['exact', '1900-01-01', 'd1']],
        fact('o1', 'person', 'p1', 'OCCU'),
        ['UPDATE facts SET date_kind = ?, date1 = ? WHERE id = ?', ['exact', '1950-01-01', 'o1']],
        fact('o2', 'person', 'p1', 'OCCU'),
      ],
      'p1',
      'Persoon',
    )
    const late = await openFact(page, 'o1')
    const lines = late.locator('[data-fact-finding]')
    await expect.poll(() => lines.count()).toBe(1)
    expect(await late.getAttribute('class')).toContain('border-warn')
    expect(await lines.first().getAttribute('class')).toContain('text-warn')
    expect(await late.getAttribute('title')).toBe(await lines.first().textContent().then((text) => text?.trim()))
    // A fact without findings keeps the plain frame.
    const plain = await openFact(page, 'o2')
    expect(await plain.getAttribute('class')).not.toMatch(/border-(warn|err)/)
    expect(await plain.getAttribute('title')).toBe(null)

    // The same rule at error level turns frame and line to the error colour.
    await page.evaluate(() =>
      (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
        .get('issues')
        .saveSettings({ profile: 'default', overrides: { 'death.before.last.fact': { level: 'error' } }, custom: [] }),
    )
    await expect.poll(() => late.getAttribute('class')).toContain('border-err')
    expect(await lines.first().getAttribute('class')).toContain('text-err')
    // The closed row's date takes the colour of the worst finding too.
    expect(await page.locator('[data-fact-id=o1] [data-fact-date]').getAttribute('class')).toContain('text-err')
    expect(await page.locator('[data-fact-id=o2] [data-fact-date]').getAttribute('class')).not.toMatch(/text-(warn|err)/)
    await close()
  })
})
