// The todos panel: the open research tasks of the tree grouped by person, most urgent
// first, added to the person shown, ticked off, and narrowed to the current person.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const todo = (id: string, personId: string | null, text: string, priority: number, createdAt: string): Statement => [
  'INSERT INTO todos (id, person_id, text, priority, created_at) VALUES (?, ?, ?, ?, ?)',
  [id, personId, text, priority, createdAt],
]

const longAddress = 'https://www.openarchieven.nl/zoeken/een-heel-lang-adres-zonder-spaties-dat-moet-afbreken'

const tasks: Statement[] = [
  ...person('anna', 'Anna', 'Visser'),
  ...person('piet', 'Piet', 'de Vries'),
  ...person('klaas', 'Klaas', 'Bakker'),
  todo('t1', 'anna', 'Huwelijksakte opvragen', 1, '2026-01-01T00:00:00Z'),
  todo('t2', 'piet', 'Geboorteakte zoeken', 0, '2026-01-01T00:00:00Z'),
  todo('t3', 'piet', 'Doopboek Sneek nakijken', 2, '2026-01-02T00:00:00Z'),
  todo('t4', null, 'Archief Leeuwarden bellen', 3, '2026-01-01T00:00:00Z'),
  todo('t5', 'piet', longAddress, 0, '2026-01-03T00:00:00Z'),
]

/** A new tree of the given name with the tasks, and the panel opened from the Window menu. */
async function openPanel(treeName: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), treeName)
  await page.locator('[data-tour=person-card]').waitFor()
  await seedTree(page, tasks)
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: 'Uit te zoeken', exact: true }).click()
  await panel(page).waitFor()
  return { page, close: () => context.close() }
}

const panel = (page: Page) => page.getByTestId('todos-panel')
const count = (page: Page) => panel(page).locator('[data-todo-count]').textContent()

/** Each group's person and task texts, in the panel's order. */
function groups(page: Page): Promise<[string, string[]][]> {
  return panel(page)
    .locator('[data-todo-person]')
    .evaluateAll((items) =>
      items.map((item) => [
        item.getAttribute('data-todo-person') ?? '',
        [...item.querySelectorAll('input[type=checkbox]')].map((box) => box.getAttribute('aria-label') ?? ''),
      ]),
    )
}

function select(page: Page, personId: string): Promise<void> {
  return page.evaluate((id) => {
    ;(document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').select(id)
  }, personId)
}

describe('the todos panel', () => {
  it('groups the open tasks by person, most urgent first, leaves out tasks without a person, and narrows to the current person', async () => {
    const { page, close } = await openPanel('Familie Visser')
    await expect.poll(() => groups(page)).toEqual([
      ['piet', ['Doopboek Sneek nakijken', 'Geboorteakte zoeken', longAddress]],
      ['anna', ['Huwelijksakte opvragen']],
    ])
    expect(await count(page)).toBe('4')
    await screenshot(page, 'todos-panel.png')

    const onlyCurrent = panel(page).getByRole('checkbox', { name: 'Alleen huidige persoon' })
    await onlyCurrent.check()
    // Nobody is shown yet, so nothing is listed.
    await expect.poll(() => groups(page)).toEqual([])
    expect(await panel(page).textContent()).toContain('Niets meer uit te zoeken.')
    await select(page, 'anna')
    await expect.poll(() => groups(page)).toEqual([['anna', ['Huwelijksakte opvragen']]])
    expect(await count(page)).toBe('1')
    await select(page, 'klaas')
    await expect.poll(() => groups(page)).toEqual([])
    expect(await count(page)).toBe('0')
    await close()
  })

  it('adds a trimmed task to the person shown only when there is text, and ticking the last task removes the group', async () => {
    const { page, close } = await openPanel('Familie de Vries')
    const field = panel(page).getByRole('textbox', { name: 'Wat moet er nog worden uitgezocht?' })
    const add = panel(page).getByRole('button', { name: 'Toevoegen' })
    await leaveNobodyCurrent(page)
    await expect.poll(() => field.isDisabled()).toBe(true)
    await select(page, 'klaas')
    await field.fill('   ')
    expect(await add.isDisabled()).toBe(true)
    await screenshot(page, 'todos-panel-blank-text.png')
    await field.fill('  Bevolkingsregister Bolsward  ')
    await field.press('Enter')
    await expect.poll(() => queryTree(page, "SELECT text, priority FROM todos WHERE person_id = 'klaas'")).toEqual([
      { text: 'Bevolkingsregister Bolsward', priority: 0 },
    ])
    expect(await field.inputValue()).toBe('')
    await expect.poll(() => groups(page)).toContainEqual(['klaas', ['Bevolkingsregister Bolsward']])

    // The ticked task leaves the list at once, so the box is clicked rather than checked.
    await panel(page).getByRole('checkbox', { name: 'Huwelijksakte opvragen' }).click()
    await expect.poll(async () => (await groups(page)).map(([id]) => id)).toEqual(['piet', 'klaas'])
    expect(await queryTree(page, "SELECT done, done_at IS NOT NULL AS stamped FROM todos WHERE id = 't1'")).toEqual([{ done: 1, stamped: 1 }])
    await close()
  })

  it('opens the person\'s card on the miscellaneous tab from the person row', async () => {
    const { page, close } = await openPanel('Familie Bakker')
    await panel(page).locator('[data-todo-person=anna]').getByRole('button', { name: /Anna Visser/ }).click()
    await expect
      .poll(() => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId))
      .toBe('anna')
    // The panel stands beside the card; the card has turned to the tab meanwhile.
    await page.locator('.dv-tab', { hasText: 'Persoonskaart' }).click()
    await page.locator('[data-misc-tab]').waitFor()
    expect(await page.locator('[data-misc-tab] [data-todos]').textContent()).toContain('Huwelijksakte opvragen')
    await close()
  })
})
