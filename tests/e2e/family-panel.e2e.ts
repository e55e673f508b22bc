// The family panel as a person uses it: new relatives made in two clicks, children dragged
// into order, links changed and undone from the right-click menus, relationships edited
// in their dialog, and the way to a relative from the toolbar.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { loggedLabels, selectPerson, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00Z'
const sexed = (id: string, given: string, surname: string, sex: string, birth?: string): Statement[] => [
  ...person(id, given, surname),
  ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]],
  ...(birth
    ? ([
        [
          "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?)",
          [`${id}-birth`, id, birth, stamp, stamp],
        ],
      ] as Statement[])
    : []),
]
const couple = (id: string, person1: string, person2: string | null, sortOrder = 0): Statement => [
  'INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
  [id, 'marriage', person1, person2, sortOrder, stamp, stamp],
]
const childOf = (childId: string, parentId: string, relationshipId: string | null, order: number): Statement => [
  'INSERT INTO parent_child (id, child_id, parent_id, relationship_id, child_order) VALUES (?, ?, ?, ?, ?)',
  [`${childId}-${parentId}`, childId, parentId, relationshipId, order],
]

const pinia = (page: Page, store: string, field: string) =>
  page.evaluate(([store, field]) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get(store)[field], [store, field])
const currentId = (page: Page) => pinia(page, 'selection', 'currentId') as Promise<string | null>

/** A new tree holding the rows, with the given person current and the family panel in view. */
async function openFamily(name: string, rows: Statement[], personId: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('[data-family-panel]').waitFor()
  await seedTree(page, rows)
  await selectPerson(page, personId)
  const panel = page.locator('[data-family-panel]')
  await panel.locator('[data-add-relatives]').waitFor()
  return { page, panel, close: () => context.close() }
}

const lineOf = (scope: ReturnType<Page['locator']>, personId: string) => scope.locator(`[data-person-line="${personId}"]`)

async function chooseAdd(page: Page, button: string, item: string): Promise<void> {
  await page.locator(`[data-add-relative=${button}]`).click()
  await page.getByRole('menuitem', { name: item, exact: true }).click()
}

describe('the family panel', () => {
  it('makes a new daughter of the couple current, with the cursor in her name', async () => {
    const rows = [...sexed('p1', 'Jan', 'Jansen', 'M'), ...sexed('p2', 'Marie', 'de Vries', 'F'), couple('r1', 'p1', 'p2')]
    const { page, panel, close } = await openFamily('Familie Dochter', rows, 'p1')
    await lineOf(panel, 'p2').waitFor()
    await chooseAdd(page, 'child', 'Nieuwe dochter')
    await expect.poll(() => currentId(page)).not.toBe('p1')
    const daughter = (await currentId(page))!
    expect(await queryTree(page, 'SELECT sex FROM persons WHERE id = ?', [daughter])).toEqual([{ sex: 'F' }])
    expect(await queryTree(page, 'SELECT parent_id, type, relationship_id FROM parent_child WHERE child_id = ? ORDER BY parent_id', [daughter])).toEqual([
      { parent_id: 'p1', type: 'biological', relationship_id: 'r1' },
      { parent_id: 'p2', type: 'biological', relationship_id: 'r1' },
    ])
    // The family name comes from her father; the cursor waits in her given names.
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-field'))).toBe('given')
    expect((await loggedLabels(page)).at(-1)).toBe('Dochter toegevoegd')
    // The panel now shows her family: both parents.
    await expect.poll(() => panel.locator('[data-family-section=parents] [data-person-line]').count()).toBe(2)
    await screenshot(page, 'family-new-daughter.png')
    await close()
  })

  it('gives a parentless person one unnamed parent shared with a new brother, as the menu said', async () => {
    const { page, panel, close } = await openFamily('Familie Broer', sexed('p1', 'Jan', 'Jansen', 'M'), 'p1')
    await panel.getByText('Geen ouders vastgelegd').waitFor()
    await page.locator('[data-add-relative=sibling]').click()
    await page.getByText('Nog geen ouders: er komt één ouder zonder naam bij die beiden verbindt.').waitFor()
    await page.getByRole('menuitem', { name: 'Nieuwe broer', exact: true }).click()
    await expect.poll(() => currentId(page)).not.toBe('p1')
    const brother = (await currentId(page))!
    const parents = await queryTree<{ parent_id: string; child_id: string }>(page, 'SELECT parent_id, child_id FROM parent_child ORDER BY child_id = ?', [brother])
    expect(parents).toHaveLength(2)
    expect(new Set(parents.map((link) => link.parent_id)).size).toBe(1)
    expect(await queryTree(page, 'SELECT p.sex, (SELECT COUNT(*) FROM names n WHERE n.person_id = p.id) AS names FROM persons p WHERE p.id = ?', [parents[0].parent_id])).toEqual([
      { sex: 'U', names: 0 },
    ])
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 3 }])
    // The brother sees Jan as his full brother; the unknown parent stands as father and mother at once.
    await lineOf(panel.locator('[data-family-section=siblings]'), 'p1').waitFor()
    expect(await page.locator('[data-add-relative=father]').count()).toBe(0)
    expect(await page.locator('[data-add-relative=mother]').count()).toBe(0)
    await close()
  })

  it('orders children by dragging, folds a large family, numbers the relationships and offers a child block per partner', async () => {
    const children = ['c1', 'c2', 'c3', 'c4', 'c5']
    const rows = [
      ...sexed('p1', 'Jan', 'Jansen', 'M'),
      ...sexed('p2', 'Marie', 'de Vries', 'F'),
      ...sexed('p3', 'Grietje', 'Bos', 'F'),
      couple('r1', 'p1', 'p2', 0),
      couple('r2', 'p1', 'p3', 1),
      ...children.flatMap((id, index) => [...sexed(id, `Kind${index + 1}`, 'Jansen', 'U'), childOf(id, 'p1', 'r1', index), childOf(id, 'p2', 'r1', index)]),
    ]
    const { page, panel, close } = await openFamily('Familie Volgorde', rows, 'p1')
    const first = panel.locator('[data-partner-group=r1]')
    await expect.poll(() => first.locator('h3').textContent()).toBe('Huwelijk 1')
    expect(await panel.locator('[data-partner-group=r2] h3').textContent()).toBe('Huwelijk 2')

    // Five children fold to three and a toggle.
    const shown = () => first.locator('[data-person-line]').evaluateAll((lines) => lines.map((line) => line.getAttribute('data-person-line')))
    await expect.poll(shown).toEqual(['p2', 'c1', 'c2', 'c3'])
    await first.getByRole('button', { name: '+ 2 kinderen' }).click()
    await expect.poll(shown).toEqual(['p2', 'c1', 'c2', 'c3', 'c4', 'c5'])
    await first.getByRole('button', { name: 'Minder tonen' }).click()
    await expect.poll(shown).toEqual(['p2', 'c1', 'c2', 'c3'])

    // The first child dropped on the third goes just before it.
    await lineOf(first, 'c1').dragTo(lineOf(first, 'c3'))
    await expect.poll(shown).toEqual(['p2', 'c2', 'c1', 'c3'])
    expect(await queryTree(page, "SELECT child_id, child_order FROM parent_child WHERE parent_id = 'p1' ORDER BY child_order, child_id")).toEqual([
      { child_id: 'c2', child_order: 0 },
      { child_id: 'c1', child_order: 1 },
      { child_id: 'c3', child_order: 2 },
      { child_id: 'c4', child_order: 3 },
      { child_id: 'c5', child_order: 4 },
    ])
    expect((await loggedLabels(page)).at(-1)).toBe('Volgorde kinderen gewijzigd')
    // A drop on the partner line is no drop among children.
    await lineOf(first, 'c2').dragTo(lineOf(first, 'p2'))
    expect((await loggedLabels(page)).filter((label) => label === 'Volgorde kinderen gewijzigd')).toHaveLength(1)

    // With two partners, the child menu has a block for each.
    await page.locator('[data-add-relative=child]').click()
    await page.getByText('Kind bij Marie de Vries').waitFor()
    await page.getByText('Kind bij Grietje Bos').waitFor()
    expect(await page.getByRole('menuitem', { name: 'Nieuwe zoon', exact: true }).count()).toBe(2)
    await screenshot(page, 'family-child-menu.png')
    await page.keyboard.press('Escape')
    await close()
  })

  it('changes and unlinks a parent from its menu, shows the marriage line and undoes', async () => {
    const rows: Statement[] = [
      ...sexed('p1', 'Jan', 'Jansen', 'M', '1850'),
      ...sexed('p2', 'Marie', 'de Vries', 'F', '1852-06-03'),
      ...sexed('f1', 'Pieter', 'Jansen', 'M'),
      ...sexed('s1', 'Klaas', 'Jansen', 'M'),
      couple('r1', 'p1', 'p2'),
      childOf('p1', 'f1', null, 0),
      childOf('s1', 'f1', null, 1),
      ['INSERT INTO places (id, name) VALUES (?, ?)', ['fr', 'Friesland']],
      ['INSERT INTO places (id, name, parent_id) VALUES (?, ?, ?)', ['dk', 'Dokkum', 'fr']],
      [
        "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES ('m1', 'relationship', 'r1', 'MARR', 'exact', '1875-05-12', 'dk', ?, ?)",
        [stamp, stamp],
      ],
      [
        "INSERT INTO facts (id, owner_type, owner_id, type, cause, created_at, updated_at) VALUES ('d1', 'person', 's1', 'DEAT', 'tyfus', ?, ?)",
        [stamp, stamp],
      ],
    ]
    const { page, panel, close } = await openFamily('Familie Ouder', rows, 'p1')
    await expect.poll(() => panel.locator('[data-marriage-summary]').textContent()).toBe('12-5-1875 · Dokkum · 25 en 22 jaar')
    const sibling = lineOf(panel.locator('[data-family-section=siblings]'), 's1')
    await expect.poll(() => sibling.textContent()).toContain('† tyfus')
    expect(await panel.locator('[data-family-section=siblings] h3').textContent()).toContain('Broers en zussen (1)')

    await lineOf(panel, 'f1').click({ button: 'right' })
    await page.getByRole('menuitem', { name: '✓ Biologisch' }).waitFor()
    await page.getByRole('menuitem', { name: 'Adoptie', exact: true }).click()
    await expect.poll(() => lineOf(panel, 'f1').textContent()).toContain('Adoptie')
    expect(await queryTree(page, "SELECT type FROM parent_child WHERE child_id = 'p1'")).toEqual([{ type: 'adoptive' }])

    await lineOf(panel, 'f1').click({ button: 'right' })
    await page.getByRole('menuitem', { name: 'Ontkoppelen', exact: true }).click()
    await panel.getByText('Geen ouders vastgelegd').waitFor()
    // With no father left, the bar offers one again.
    await page.locator('[data-add-relative=father]').waitFor()
    await undo(page)
    await lineOf(panel, 'f1').waitFor()
    expect(await queryTree(page, "SELECT type FROM parent_child WHERE child_id = 'p1'")).toEqual([{ type: 'adoptive' }])
    await screenshot(page, 'family-panel.png')
    await close()
  })

  it('edits a relationship in its dialog and removes it, keeping both persons', async () => {
    const rows = [...sexed('p1', 'Jan', 'Jansen', 'M'), ...sexed('p2', 'Marie', 'de Vries', 'F'), couple('r1', 'p1', 'p2')]
    const { page, panel, close } = await openFamily('Familie Relatie', rows, 'p1')
    await panel.locator('[data-partner-group=r1]').getByRole('button', { name: 'Relatie bewerken' }).click()
    const dialog = page.getByTestId('relationship-dialog')
    await dialog.getByText('Marie de Vries').waitFor()
    const date = dialog.locator('[data-event-row=marriage]').getByRole('textbox', { name: 'Huwelijk', exact: true })
    await date.fill('12-5-1875')
    await date.press('Enter')
    await expect.poll(() => queryTree(page, "SELECT type, custom_type, date1 FROM facts WHERE owner_id = 'r1'")).toEqual([
      { type: 'MARR', custom_type: null, date1: '1875-05-12' },
    ])
    await expect.poll(() => panel.locator('[data-marriage-summary]').textContent()).toBe('12-5-1875')
    await screenshot(page, 'family-relationship-dialog.png')

    await dialog.getByRole('button', { name: 'Relatie verwijderen' }).click()
    await expect.poll(() => dialog.count()).toBe(0)
    await expect.poll(() => queryTree(page, 'SELECT COUNT(*) AS n FROM relationships')).toEqual([{ n: 0 }])
    expect(await queryTree(page, "SELECT COUNT(*) AS n FROM facts WHERE owner_id = 'r1'")).toEqual([{ n: 0 }])
    expect(await queryTree(page, 'SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 2 }])
    await panel.getByText('Geen partner vastgelegd').waitFor()
    await close()
  })

  it('goes to a relative from the toolbar: straight to an only child, through a chooser for several', async () => {
    const rows = [
      ...sexed('p1', 'Jan', 'Jansen', 'M'),
      ...sexed('p2', 'Marie', 'de Vries', 'F'),
      ...sexed('c1', 'Anna', 'Jansen', 'F', '1876'),
      ...sexed('c2', 'Kees', 'Jansen', 'M'),
      ...sexed('c3', 'Sjoerd', 'Jansen', 'M'),
      couple('r1', 'p1', 'p2'),
      childOf('c1', 'p1', 'r1', 0),
      childOf('c1', 'p2', 'r1', 0),
      childOf('c2', 'p1', 'r1', 1),
      childOf('c3', 'p1', 'r1', 2),
    ]
    const { page, close } = await openFamily('Familie Naar', rows, 'p1')
    const childButton = page.locator('[data-relative-button=child]')
    await expect.poll(() => childButton.isEnabled()).toBe(true)
    await childButton.click()
    await page.getByRole('menuitem', { name: 'Anna Jansen 1876' }).click()
    await expect.poll(() => currentId(page)).toBe('c1')
    // Anna has no children: the button waits; her mother is one click away.
    await expect.poll(() => childButton.isDisabled()).toBe(true)
    await page.locator('[data-relative-button=mother]').click()
    await expect.poll(() => currentId(page)).toBe('p2')
    // One child, and a right click still asks.
    await childButton.click({ button: 'right' })
    await page.getByRole('menuitem', { name: 'Anna Jansen 1876' }).click()
    await expect.poll(() => currentId(page)).toBe('c1')
    await close()
  })
})
