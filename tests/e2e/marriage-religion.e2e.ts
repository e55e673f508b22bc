// The partnerships and religion tabs of the person card as a person uses them: relationship
// events typed in place and edited in their fact editors, religion periods with typed years,
// religious events and the overview; each change undoable.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { loggedLabels, openCard, undo } from './support/personCard'
import { useSession } from './support/session'
import { fact, person, queryTree, source, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const relationship = (id: string, type: string, person1: string, person2: string | null, sortOrder: number): Statement => [
  'INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
  [id, type, person1, person2, sortOrder, stamp, stamp],
]

const currentId = (page: Page) =>
  page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId)

describe('the partnerships tab', () => {
  const rows: Statement[] = [
    ...person('p1', 'Jan', 'Jansen'),
    ...person('p2', 'Marie', 'de Vries'),
    relationship('r1', 'marriage', 'p1', 'p2', 0),
    relationship('r2', 'cohabitation', 'p1', null, 1),
    source('s1', 'BS Huwelijk Dokkum'),
  ]
  const marriages = (page: Page) =>
    queryTree(page, "SELECT type, custom_type, date_kind, date1 FROM facts WHERE owner_id = 'r1' ORDER BY sort_order")
  const citations = (page: Page) => queryTree(page, "SELECT c.target_id FROM citations c JOIN facts f ON f.id = c.target_id WHERE f.owner_id = 'r1'")

  it('types a marriage date in place, cites it, clears and deletes it with its citation, and undoes the deletion', async () => {
    const { page, close } = await openCard(session, 'Familie Huwelijk', rows, 'p1', 'Huwelijk')
    const first = page.locator('[data-relationship=r1]')
    const second = page.locator('[data-relationship=r2]')
    await expect.poll(() => first.getByRole('heading', { level: 3 }).textContent()).toBe('Huwelijk 1')
    expect(await second.getByRole('heading', { level: 3 }).textContent()).toBe('Samenwonen 2')
    expect(await second.textContent()).toContain('Onbekende partner')
    // Without any event every row of the form is offered.
    expect(await first.locator('[data-event-row]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-event-row')))).toEqual([
      'banns',
      'marriage',
      'religious',
      'divorce',
      'annulment',
      'end',
    ])

    const marriageDate = first.locator('[data-event-row=marriage]').getByRole('textbox', { name: 'Huwelijk', exact: true })
    await marriageDate.fill('12-5-1875')
    await marriageDate.press('Enter')
    await expect.poll(() => marriages(page)).toEqual([{ type: 'MARR', custom_type: null, date_kind: 'exact', date1: '1875-05-12' }])
    expect((await loggedLabels(page)).at(-1)).toBe('Huwelijk toegevoegd: 12-5-1875')
    // The marriage now has its own editor, details open, and no longer a row in the form.
    const editor = first.locator('article[data-fact]')
    await editor.locator('[data-fact-details]').waitFor()
    await expect.poll(() => first.locator('[data-event-row=marriage]').count()).toBe(0)
    expect(await editor.getByRole('button', { name: 'Omhoog' }).isDisabled()).toBe(true)
    expect(await editor.getByRole('button', { name: 'Omlaag' }).isDisabled()).toBe(true)

    // A church wedding is a second marriage fact of its own kind.
    const church = first.locator('[data-event-row=religious]')
    await church.getByRole('textbox', { name: 'Kerk', exact: true }).fill('Grote Kerk')
    await church.getByRole('textbox', { name: 'Kerk', exact: true }).press('Enter')
    await expect.poll(() => queryTree(page, "SELECT custom_type, description FROM facts WHERE owner_id = 'r1' AND custom_type IS NOT NULL")).toEqual([
      { custom_type: 'religious', description: 'Grote Kerk' },
    ])
    // Its editor carries the name of its row, not the plain marriage's.
    await first.locator('article[data-fact]').nth(1).getByText('Kerkelijk huwelijk', { exact: true }).waitFor()

    const marriage = first.locator(`article[data-fact]`).first()
    const picker = marriage.getByRole('combobox', { name: 'Bron toevoegen' })
    await picker.fill('huwelijk dok')
    await page.getByRole('option', { name: /^BS Huwelijk Dokkum/ }).click()
    await expect.poll(() => citations(page)).toHaveLength(1)
    await marriage.getByText('1 bron').waitFor()

    // Cleared in the fact editor, the date goes and the cited fact stays.
    const editorDate = marriage.getByRole('textbox', { name: 'Huwelijk — datum' })
    await editorDate.fill('')
    await editorDate.press('Enter')
    await expect.poll(async () => (await marriages(page))[0]).toEqual({ type: 'MARR', custom_type: null, date_kind: 'none', date1: null })
    expect(await citations(page)).toHaveLength(1)
    expect((await loggedLabels(page)).at(-1)).toBe('Huwelijk gewijzigd')

    // Deleting it takes the citation along in one change; the form offers the row again.
    await marriage.getByRole('button', { name: 'Feit verwijderen' }).click()
    await expect.poll(() => queryTree(page, "SELECT id FROM facts WHERE owner_id = 'r1' AND custom_type IS NULL")).toEqual([])
    expect(await citations(page)).toEqual([])
    await first.locator('[data-event-row=marriage]').waitFor()
    await undo(page)
    await expect.poll(() => citations(page)).toHaveLength(1)
    await expect.poll(() => first.locator('[data-event-row=marriage]').count()).toBe(0)
    await undo(page)
    await expect.poll(async () => (await marriages(page))[0]?.date1).toBe('1875-05-12')

    // The relationship's own type from the form.
    await first.getByLabel('Soort relatie').selectOption({ label: 'Geregistreerd partnerschap' })
    await expect.poll(() => first.getByRole('heading', { level: 3 }).textContent()).toBe('Geregistreerd partnerschap 1')

    // The partner's name opens the partner, and the card follows.
    await first.getByRole('button', { name: 'Marie de Vries' }).click()
    await expect.poll(() => currentId(page)).toBe('p2')
    await expect.poll(() => page.locator('[data-relationship]').count()).toBe(1)
    await expect.poll(() => page.locator('[data-relationship=r1]').getByRole('button', { name: 'Jan Jansen' }).count()).toBe(1)
    await close()
  })

  it('says where to add a partner when there is none', async () => {
    const { page, close } = await openCard(session, 'Familie Alleen', person('p1', 'Jan', 'Jansen'), 'p1', 'Huwelijk')
    await page.getByText('Nog geen partner of huwelijk vastgelegd. Voeg een partner toe in het gezinsvenster.').waitFor()
    await close()
  })
})

describe('the religion tab', () => {
  const rows: Statement[] = [
    ...person('p1', 'Jan', 'Jansen'),
    ['INSERT INTO institutions (id, name) VALUES (?, ?)', ['i1', 'Grote Kerk']],
    fact('o1', 'person', 'p1', 'OCCU', { institutionId: 'i1' }),
    fact('o2', 'person', 'p1', 'OCCU'),
  ]
  const periods = (page: Page) =>
    queryTree(page, 'SELECT r.name, pr.from_year, pr.to_year FROM person_religions pr JOIN religions r ON r.id = pr.religion_id ORDER BY pr.sort_order')

  it('reads typed years as their leading whole number, adds periods and religions of its own, and undoes', async () => {
    const { page, close } = await openCard(session, 'Familie Geloof', rows, 'p1', 'Religie')
    const tab = page.locator('[data-tab=religion]')
    await tab.getByLabel('Religie toevoegen…').selectOption({ label: 'Rooms-katholiek' })
    await expect.poll(() => periods(page)).toEqual([{ name: 'Rooms-katholiek', from_year: null, to_year: null }])
    expect(await tab.getByLabel('Religie toevoegen…').inputValue()).toBe('')

    const from = tab.getByRole('textbox', { name: 'Van (jaar)' })
    await from.fill('1850a')
    await from.press('Enter')
    await expect.poll(async () => (await periods(page))[0].from_year).toBe(1850)
    await expect.poll(() => from.inputValue()).toBe('1850')
    await from.fill('abc')
    await from.press('Tab')
    await expect.poll(async () => (await periods(page))[0].from_year).toBe(null)
    await expect.poll(() => from.inputValue()).toBe('')
    // Tab went on to the end year, which keeps the focus while the start year is put back.
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Tot (jaar)')
    await page.keyboard.type('1899')
    await page.keyboard.press('Enter')
    // The next year typed at once, before the stored 1899 comes back to the tab: its
    // late arrival must not swallow what was typed.
    const to = tab.getByRole('textbox', { name: 'Tot (jaar)' })
    await to.fill('0')
    await expect.poll(async () => (await periods(page))[0].to_year).toBe(1899)
    await expect.poll(() => tab.locator('[data-religion-overview]').textContent()).toContain('1899')
    expect(await to.inputValue()).toBe('0')
    await to.press('Enter')
    await expect.poll(async () => (await periods(page))[0].to_year).toBe(null)
    expect(await loggedLabels(page)).toEqual(['Religie toegevoegd', ...Array(4).fill('Religie gewijzigd')])
    for (let step = 0; step < 3; step++) await undo(page)
    await expect.poll(async () => (await periods(page))[0]).toEqual({ name: 'Rooms-katholiek', from_year: 1850, to_year: null })
    await expect.poll(() => from.inputValue()).toBe('1850')

    // A religion of the user's own: made and given to the person in one go.
    const own = tab.getByRole('textbox', { name: 'Nieuwe religie…' })
    await own.fill('  Doopsgezind ')
    await own.press('Enter')
    await expect.poll(() => periods(page)).toEqual([
      { name: 'Rooms-katholiek', from_year: 1850, to_year: null },
      { name: 'Doopsgezind', from_year: null, to_year: null },
    ])
    expect(await own.inputValue()).toBe('')
    const offered = await tab.getByLabel('Religie toevoegen…').locator('option').allTextContents()
    expect(offered[0]).toBe('Religie toevoegen…')
    expect(offered.filter((name) => name === 'Doopsgezind')).toHaveLength(2)
    expect(offered.slice(1)).toEqual([...offered.slice(1)].sort((a, b) => a.localeCompare(b, 'nl', { sensitivity: 'base' })))

    await tab.locator('[data-religion-period]').nth(0).getByRole('button', { name: 'Religie verwijderen' }).click()
    await expect.poll(() => periods(page)).toHaveLength(1)
    await undo(page)
    await expect.poll(() => periods(page)).toHaveLength(2)
    await close()
  })

  it('lists religious events and facts at an institution, adds one, and shows everything in the overview by year', async () => {
    const { page, close } = await openCard(
      session,
      'Familie Kerk',
      [...rows, ['INSERT INTO person_religions (id, person_id, religion_id, from_year, sort_order) VALUES (?, ?, ?, ?, 0)', ['pr1', 'p1', 'gereformeerd', 1870]]],
      'p1',
      'Religie',
    )
    const tab = page.locator('[data-tab=religion]')
    // The occupation at the church counts, the other occupation does not.
    await expect.poll(() => tab.locator('article[data-fact]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-fact')))).toEqual(['o1'])
    await tab.getByLabel('Gebeurtenis toevoegen…').selectOption({ label: 'Belijdenis' })
    await expect.poll(() => tab.locator('article[data-fact]').count()).toBe(2)
    expect((await loggedLabels(page)).at(-1)).toBe('Belijdenis toegevoegd')
    const confirmation = tab.locator('article[data-fact]').nth(1)
    // Religious events keep the person's fact order: no move buttons.
    expect(await confirmation.getByRole('button', { name: 'Omhoog' }).count()).toBe(0)
    await confirmation.getByRole('textbox', { name: 'Belijdenis — datum' }).fill('3-5-1868')
    await confirmation.getByRole('textbox', { name: 'Belijdenis — datum' }).press('Enter')
    await expect
      .poll(() => tab.locator('[data-religion-overview] li').allTextContents())
      .toEqual(['3-5-1868 · Belijdenis', '1870 –  Gereformeerd', 'Beroep · Grote Kerk'])
    await undo(page)
    await undo(page)
    await expect.poll(() => tab.locator('article[data-fact]').count()).toBe(1)
    await close()
  })
})
