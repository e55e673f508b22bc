// Linking relatives through the link dialog and deleting a person after the delete
// dialog's question, each one change that undo takes back whole.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { everyTable, fact, person, queryTree, seedTree, source, citation, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'

const sexOf = (id: string, sex: 'M' | 'F'): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]]
const parentLink = (child: string, parent: string, relationship: string | null = null): Statement => [
  'INSERT INTO parent_child (id, child_id, parent_id, relationship_id) VALUES (?, ?, ?, ?)',
  [`${parent}>${child}`, child, parent, relationship],
]
const couple = (id: string, a: string, b: string): Statement => [
  'INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)',
  [id, a, b, stamp, stamp],
]

async function openTree(name: string, rows: Statement[]): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('[data-tour=person-card]').waitFor()
  await seedTree(page, rows)
  return { page, close: () => context.close() }
}

/** Runs a change on one of the page's stores, as a click elsewhere in the program would. */
function onStore(page: Page, store: 'selection' | 'ui', change: string, value: unknown): Promise<void> {
  return page.evaluate(
    ([store, change, value]) => {
      const stores = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
      if (change === 'select') stores.get(store).select(value)
      else stores.get(store)[change] = value
    },
    [store, change, value] as const,
  )
}

const select = (page: Page, personId: string) => onStore(page, 'selection', 'select', personId)
const currentId = (page: Page) =>
  page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId as string | null)

/** Opens the link dialog the way the family panel does. */
async function askLink(page: Page, role: string, relationshipId?: string) {
  await onStore(page, 'ui', 'linkRequest', relationshipId ? { role, relationshipId } : { role })
  const dialog = page.getByTestId('link-existing-dialog')
  await dialog.waitFor()
  return dialog
}

const optionTexts = async (page: Page) => (await page.getByTestId('link-existing-dialog').getByRole('option').allTextContents()).map((text) => text.trim())
const errorToast = (page: Page, message: string) => page.getByText(`Er ging iets mis: ${message}`).first()
const parentLinks = (page: Page) => queryTree(page, 'SELECT child_id, parent_id, relationship_id FROM parent_child ORDER BY child_id, parent_id')

describe('the link dialog', () => {
  it('lists the first 30 persons by name without the current one, and creates a typed new father reached with the arrow keys', async () => {
    const numbered = Array.from({ length: 31 }, (_, i) => person(`b${i + 1}`, `P${String(i + 1).padStart(2, '0')}`, 'Bakker')).flat()
    const { page, close } = await openTree('Familie Aalders', [
      ...person('kees', 'Kees', 'Aalders'),
      ...numbered,
      ...person('willem', 'Willem', 'de Boer'),
      ...person('willemijn', 'Willemijn', 'Smit'),
    ])
    await select(page, 'kees')
    const dialog = await askLink(page, 'father')
    expect(await dialog.getByRole('heading').textContent()).toBe('Vader koppelen')
    await expect.poll(() => optionTexts(page)).toHaveLength(31)
    const options = await optionTexts(page)
    expect(options[0]).toBe('P01 Bakker')
    expect(options[29]).toBe('P30 Bakker')
    expect(options[30]).toBe('Nieuwe vader aanmaken')
    expect(options).not.toContain('Kees Aalders')
    // The cursor waits in the search field.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('combobox')

    await page.keyboard.type('Willem')
    await expect.poll(() => optionTexts(page)).toEqual(['Willem de Boer', 'Willemijn Smit', 'Nieuwe vader “Willem” aanmaken'])
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown')
    expect(await dialog.locator('[aria-selected=true]').textContent()).toContain('Nieuwe vader “Willem” aanmaken')
    await screenshot(page, 'link-father-create-row.png')
    await page.keyboard.press('Enter')

    await expect.poll(() => dialog.count()).toBe(0)
    await expect.poll(() => queryTree(page, "SELECT p.sex, n.given, n.surname FROM parent_child pc JOIN persons p ON p.id = pc.parent_id JOIN names n ON n.person_id = p.id WHERE pc.child_id = 'kees'")).toEqual([
      { sex: 'M', given: 'Willem', surname: 'Aalders' },
    ])
    const [{ id: fatherId }] = await queryTree<{ id: string }>(page, "SELECT parent_id AS id FROM parent_child WHERE child_id = 'kees'")
    expect(await currentId(page)).toBe(fatherId)
    await expect
      .poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.closest('[data-tour=person-card]') !== null && (document.activeElement as HTMLElement).dataset.field))
      .toBe('given')
    await close()
  })

  it('refuses one\'s own descendant as father with the cycle message, and changes nothing', async () => {
    const { page, close } = await openTree('Familie Visser', [
      ...person('opa', 'Klaas', 'Visser'),
      ...person('zoon', 'Jan', 'Visser'),
      ...person('kleinzoon', 'Piet', 'Visser'),
      parentLink('zoon', 'opa'),
      parentLink('kleinzoon', 'zoon'),
    ])
    const before = await parentLinks(page)
    await select(page, 'opa')
    await askLink(page, 'father')
    await page.keyboard.type('Piet')
    await expect.poll(() => optionTexts(page)).toEqual(['Piet Visser', 'Nieuwe vader “Piet” aanmaken'])
    await page.keyboard.press('Enter')
    await errorToast(page, 'a descendant cannot become a parent (that would make a cycle)').waitFor()
    await screenshot(page, 'link-descendant-refused.png')
    // The dialog closes before the command answers, then fades out.
    await expect.poll(() => page.getByTestId('link-existing-dialog').count()).toBe(0)
    expect(await parentLinks(page)).toEqual(before)
    expect(await currentId(page)).toBe('opa')
    await close()
  })

  it('links a child with another father to the woman only, says so, and refuses a child who has both parents', async () => {
    const { page, close } = await openTree('Familie de Jong', [
      ...person('grietje', 'Grietje', 'de Jong'),
      sexOf('grietje', 'F'),
      ...person('hendrik', 'Hendrik', 'Mulder'),
      sexOf('hendrik', 'M'),
      couple('r1', 'grietje', 'hendrik'),
      ...person('anders', 'Jacob', 'Bos'),
      sexOf('anders', 'M'),
      ...person('sietske', 'Sietske', 'Bos'),
      parentLink('sietske', 'anders'),
      ...person('moeder', 'Trijntje', 'Kok'),
      sexOf('moeder', 'F'),
      ...person('wiebe', 'Wiebe', 'Kok'),
      parentLink('wiebe', 'anders'),
      parentLink('wiebe', 'moeder'),
    ])
    await select(page, 'grietje')
    await askLink(page, 'child', 'r1')
    await page.keyboard.type('Sietske')
    await expect.poll(() => optionTexts(page)).toHaveLength(2)
    await page.keyboard.press('Enter')
    await page.getByText('Sietske Bos had al een vader of moeder en is alleen als kind van deze persoon gekoppeld.').waitFor()
    expect(await queryTree(page, "SELECT parent_id FROM parent_child WHERE child_id = 'sietske' ORDER BY parent_id")).toEqual([
      { parent_id: 'anders' },
      { parent_id: 'grietje' },
    ])

    await askLink(page, 'child', 'r1')
    await page.keyboard.type('Wiebe')
    await expect.poll(() => optionTexts(page)).toHaveLength(2)
    // A click chooses as Enter does.
    await page.getByTestId('link-existing-dialog').getByRole('option', { name: /Wiebe Kok/ }).click()
    await errorToast(page, 'this child already has a father and a mother').waitFor()
    expect(await queryTree(page, "SELECT parent_id FROM parent_child WHERE child_id = 'wiebe' ORDER BY parent_id")).toEqual([
      { parent_id: 'anders' },
      { parent_id: 'moeder' },
    ])
    await close()
  })

  it('gives a person two relationships with the same partner linked twice, closes on Escape without linking, and links nothing with nobody current', async () => {
    const { page, close } = await openTree('Familie Meijer', [...person('jan', 'Jan', 'Meijer'), ...person('aaltje', 'Aaltje', 'Wit')])
    await select(page, 'jan')
    for (let i = 0; i < 2; i++) {
      const dialog = await askLink(page, 'partner')
      expect(await dialog.getByRole('heading').textContent()).toBe('Partner koppelen')
      await expect.poll(() => optionTexts(page)).toEqual(['Aaltje Wit', 'Nieuwe partner aanmaken'])
      await page.keyboard.press('Enter')
      await expect.poll(() => dialog.count()).toBe(0)
    }
    await expect.poll(() => queryTree(page, 'SELECT person1_id, person2_id FROM relationships')).toEqual([
      { person1_id: 'jan', person2_id: 'aaltje' },
      { person1_id: 'jan', person2_id: 'aaltje' },
    ])
    const dialog = await askLink(page, 'mother')
    await page.keyboard.press('Escape')
    await expect.poll(() => dialog.count()).toBe(0)
    // With nobody current a choice does nothing and the dialog stays.
    await leaveNobodyCurrent(page)
    await askLink(page, 'mother')
    await expect.poll(() => optionTexts(page)).toHaveLength(3)
    await page.keyboard.press('Enter')
    await page.waitForTimeout(300)
    expect(await dialog.count()).toBe(1)
    await page.keyboard.press('Escape')
    await expect.poll(() => dialog.count()).toBe(0)
    expect(await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').linkRequest)).toBeNull()
    expect(await parentLinks(page)).toEqual([])
    await close()
  })
})

describe('the delete dialog', () => {
  /** Jan with two parents, one partner and three children, and much that hangs on him. */
  const family: Statement[] = [
    ...['jan', 'vader', 'moeder', 'marie', 'kind1', 'kind2', 'kind3'].flatMap((id) => person(id, id === 'jan' ? 'Jan' : id, 'Jansen')),
    parentLink('jan', 'vader'),
    parentLink('jan', 'moeder'),
    couple('r1', 'jan', 'marie'),
    ...['kind1', 'kind2', 'kind3'].flatMap((child) => [parentLink(child, 'jan', 'r1'), parentLink(child, 'marie', 'r1')]),
    fact('jan-birth', 'person', 'jan', 'BIRT'),
    fact('r1-marr', 'relationship', 'r1', 'MARR'),
    source('s1', 'Doopboek'),
    citation('c1', 's1', 'fact', 'jan-birth', 0, 'folio 3'),
    ['INSERT INTO notes (id, target_type, target_id, text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?)', ['n1', 'person', 'jan', 'Molenaar', stamp, stamp]],
    ['INSERT INTO todos (id, person_id, text, created_at) VALUES (?, ?, ?, ?)', ['t1', 'jan', 'Doop zoeken', stamp]],
  ]

  async function openPersonMenuItem(page: Page, item: string): Promise<void> {
    await page.getByRole('button', { name: 'Persoon', exact: true }).click()
    await page.getByRole('menuitem', { name: item }).click()
  }

  it('names the six relations, deletes the person with all that hangs on him, moves to the person before, and undo restores every row', async () => {
    const { page, close } = await openTree('Familie Jansen', family)
    await select(page, 'marie')
    await select(page, 'jan')
    const before = await everyTable(page)
    await openPersonMenuItem(page, 'Persoon verwijderen')
    const dialog = page.getByTestId('delete-person-dialog')
    await expect.poll(() => dialog.getByRole('heading').textContent()).toBe('Jan Jansen verwijderen?')
    expect(await dialog.textContent()).toContain(
      'Deze persoon heeft 6 relaties; die worden losgekoppeld. Je kunt dit altijd ongedaan maken (Ctrl+Z).',
    )
    await screenshot(page, 'delete-person-dialog.png')
    await dialog.getByRole('button', { name: 'Verwijderen' }).click()

    await expect.poll(() => queryTree(page, "SELECT id FROM persons WHERE id = 'jan'")).toEqual([])
    expect(await queryTree(page, "SELECT id, person1_id, person2_id FROM relationships")).toEqual([{ id: 'r1', person1_id: null, person2_id: 'marie' }])
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM parent_child WHERE child_id = 'jan' OR parent_id = 'jan'")).toEqual([{ n: 0 }])
    expect(await queryTree(page, 'SELECT command_label AS label FROM changes GROUP BY command_id')).toEqual([{ label: 'Persoon verwijderd: Jan Jansen' }])
    await expect.poll(() => currentId(page)).toBe('marie')

    await page.keyboard.press('Control+z')
    await expect.poll(() => queryTree(page, "SELECT id FROM persons WHERE id = 'jan'")).toEqual([{ id: 'jan' }])
    expect(await everyTable(page)).toEqual(before)
    await close()
  })

  it('gives only the undo hint for a person without relations, and deletes nothing on Cancel', async () => {
    const { page, close } = await openTree('Familie Smit', [...person('klaas', 'Klaas', 'Smit')])
    await select(page, 'klaas')
    await page.getByRole('button', { name: 'Persoon verwijderen' }).click()
    const dialog = page.getByTestId('delete-person-dialog')
    await expect.poll(() => dialog.getByRole('heading').textContent()).toBe('Klaas Smit verwijderen?')
    expect(await dialog.locator('p').first().textContent()).toBe('Je kunt dit altijd ongedaan maken (Ctrl+Z).')
    await dialog.getByRole('button', { name: 'Annuleren' }).click()
    await expect.poll(() => dialog.count()).toBe(0)
    expect(await queryTree(page, 'SELECT id FROM persons')).toEqual([{ id: 'klaas' }])
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM changes')).toEqual([{ n: 0 }])
    await close()
  })
})
