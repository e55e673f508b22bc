// The family tree chart as a person uses it: a deep pedigree with ancestors reached along
// several lines, drawn in each mode; branches folded, cards dragged aside and put back,
// names highlighted, and a child added from a card's menu and undone.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { selectPerson, undo } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const sexOf = (index: number) => (index % 2 === 0 ? 'M' : 'F')
const sexed = (id: string, given: string, sex: string): Statement[] => [...person(id, given, 'Hoekstra'), ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]]]
const parentLink = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

/**
 * Twenty generations above `root`, four persons a generation from the second on: each
 * ancestor of the third generation and above is reached along many lines.
 */
function collapsedPedigree(): Statement[] {
  const rows: Statement[] = [...sexed('root', 'Wiebe', 'M')]
  const width = (g: number) => Math.min(2 ** g, 4)
  const id = (g: number, i: number) => `g${g}i${i}`
  for (let g = 1; g <= 20; g++) for (let i = 0; i < width(g); i++) rows.push(...sexed(id(g, i), `Voorouder ${g}.${i}`, sexOf(i)))
  rows.push(parentLink('root', id(1, 0)), parentLink('root', id(1, 1)))
  for (let g = 1; g < 20; g++) {
    for (let i = 0; i < width(g); i++) {
      rows.push(parentLink(id(g, i), id(g + 1, (2 * i) % width(g + 1))), parentLink(id(g, i), id(g + 1, (2 * i + 1) % width(g + 1))))
    }
  }
  // Two generations below the root, with a partner.
  rows.push(...sexed('partner', 'Sjoukje', 'F'), ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['rel', 'root', 'partner', 'x', 'x']])
  for (const child of ['c1', 'c2']) rows.push(...sexed(child, `Kind ${child}`, 'F'), parentLink(child, 'root'), parentLink(child, 'partner'))
  rows.push(...sexed('gc', 'Kleinkind', 'M'), parentLink('gc', 'c1'))
  return rows
}

const store = (page: Page, name: string) =>
  page.evaluate((name) => {
    const stores = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
    return JSON.parse(JSON.stringify(stores.get(name).$state))
  }, name)

async function openChart(name: string) {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await seedTree(page, collapsedPedigree())
  await selectPerson(page, 'root')
  await page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ui').showWorkspace('boom'))
  const chart = page.getByTestId('tree-chart')
  await chart.waitFor()
  return { page, chart, close: () => context.close() }
}

const cards = (page: Page) => page.locator('[data-testid=tree-chart] [data-node]')
const cardIds = (page: Page) => cards(page).evaluateAll((nodes) => nodes.map((n) => n.getAttribute('data-node')!).sort())

describe('the family tree chart', () => {
  it('draws each mode for a person with a collapsed pedigree', async () => {
    const { page, close } = await openChart('Familie Hoekstra')
    // Four generations up: one card per Kekule number, though only four persons a generation exist.
    await expect.poll(async () => (await cardIds(page)).length).toBe(31)
    const numbers = (await cardIds(page)).map((id) => Number(id.split('#')[1])).sort((a, b) => a - b)
    expect(numbers).toEqual(Array.from({ length: 31 }, (_, i) => i + 1))
    await expect.poll(() => page.locator('[data-node="g4i0#16"] text').first().textContent()).toBe('Voorouder 4.0 Hoekstra')
    await screenshot(page, 'tree-pedigree.png')

    await page.locator('[data-mode=descendants]').click()
    await expect.poll(async () => (await cardIds(page)).length).toBe(5)
    await screenshot(page, 'tree-descendants.png')
    await page.locator('[data-mode=hourglass]').click()
    await expect.poll(async () => (await cardIds(page)).length).toBe(31 + 4)
    await screenshot(page, 'tree-hourglass.png')
    await page.locator('[data-mode=butterfly]').click()
    await expect.poll(async () => (await cardIds(page)).some((id) => id.startsWith('R:partner'))).toBe(true)
    expect((await cardIds(page)).filter((id) => id.startsWith('L:'))).toHaveLength(31)
    await screenshot(page, 'tree-butterfly.png')
    expect(await page.getByTestId('tree-orientation').isDisabled()).toBe(true)
    await close()
  })

  it('folds a branch, highlights names and keeps dragged cards per chart', async () => {
    const { page, close } = await openChart('Familie Vouw')
    await expect.poll(async () => (await cardIds(page)).length).toBe(31)
    // Folding the father's card leaves his branch out.
    await page.locator('[data-node="g1i0#2"] [data-fold]').click()
    await expect.poll(async () => (await cardIds(page)).length).toBe(31 - 14)
    await page.locator('[data-node="g1i0#2"] [data-fold]').click()
    await expect.poll(async () => (await cardIds(page)).length).toBe(31)

    await page.getByTestId('tree-find').fill('voorouder 1.')
    await expect.poll(() => page.locator('[data-node][opacity="0.25"]').count()).toBe(29)
    await page.getByTestId('tree-find').fill('')

    const card = page.locator('[data-node="root#1"] rect[data-card]')
    const box = (await card.boundingBox())!
    await page.mouse.move(box.x + 20, box.y + 20)
    await page.mouse.down()
    await page.mouse.move(box.x + 30, box.y + 60, { steps: 5 })
    await page.mouse.up()
    const key = 'ancestors:horizontal:root:'
    await expect.poll(async () => Object.keys((await store(page, 'treeView')).offsets[key] ?? {})).toEqual(['root#1'])
    await expect.poll(async () => (await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'tree-card-offsets'"))[0]?.value).toContain('root#1')
    // Another chart of the same root keeps its own places.
    await page.getByTestId('tree-orientation').selectOption('vertical')
    await expect.poll(async () => page.getByTestId('tree-reset-cards').count()).toBe(0)
    await page.getByTestId('tree-orientation').selectOption('horizontal')
    await page.getByTestId('tree-reset-cards').click()
    await expect.poll(async () => (await store(page, 'treeView')).offsets[key]).toBeUndefined()
    await close()
  })

  it('adds a child from a card’s menu without moving the root, and undoes it', async () => {
    const { page, close } = await openChart('Familie Kind')
    await expect.poll(async () => (await cardIds(page)).length).toBe(31)
    await page.locator('[data-node="g1i0#2"] rect[data-card]').click({ button: 'right' })
    await page.getByRole('menuitem', { name: 'Nieuw kind' }).click()
    await expect.poll(async () => (await queryTree(page, "SELECT child_id FROM parent_child WHERE parent_id = 'g1i0'")).length).toBe(2)
    const [born] = await queryTree<{ id: string; sex: string }>(page, "SELECT p.id, p.sex FROM persons p JOIN parent_child pc ON pc.child_id = p.id WHERE pc.parent_id = 'g1i0' AND p.id <> 'root'")
    expect(born!.sex).toBe('U')
    await expect.poll(async () => (await store(page, 'selection')).currentId).toBe(born!.id)
    // The root stays, so the pedigree of the root is still shown.
    await page.locator('[data-mode=ancestors]').waitFor()
    expect((await cardIds(page)).includes('root#1')).toBe(true)
    await undo(page)
    await expect.poll(async () => (await queryTree(page, 'SELECT id FROM persons WHERE id = ?', [born!.id])).length).toBe(0)

    // Making the mother the main person redraws the chart from her.
    await page.locator('[data-node="g1i1#3"] rect[data-card]').click({ button: 'right' })
    await page.getByRole('menuitem', { name: 'Maak hoofdpersoon' }).click()
    await expect.poll(async () => (await cardIds(page)).includes('g1i1#1')).toBe(true)
    expect((await store(page, 'selection')).currentId).toBe('g1i1')
    await close()
  })

  it('opens the template editor from its action in another workspace', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Palet')
    await page.getByRole('toolbar', { name: 'Werkbalk' }).waitFor()
    expect(await page.getByTestId('card-templates').count()).toBe(0)
    await page.locator('[data-tour=search]').click()
    await page.keyboard.type('Kaartweergaven')
    await expect.poll(() => page.getByTestId('command-palette').locator('[role=option]').allTextContents()).toEqual(['Kaartweergaven'])
    await page.keyboard.press('Enter')
    await page.getByTestId('card-templates').waitFor()
    await context.close()
  })

  it('shapes the cards in the template editor, copying a preset on the first change', async () => {
    const { page, close } = await openChart('Familie Weergave')
    const editor = page.getByTestId('card-templates')
    await editor.waitFor()
    await expect.poll(() => editor.getByRole('heading').first().textContent()).toBe('Weergaven · Kwartierstaat')
    await editor.locator('[data-level=near]').click()
    await editor.locator('[data-field=occupation] [role=switch]').click()
    await expect.poll(async () => (await store(page, 'treeView')).custom.length).toBe(1)
    const view = await store(page, 'treeView')
    expect(view.custom[0]).toMatchObject({ name: 'Compact (kopie)', builtin: false, levels: { near: ['name', 'born', 'died', 'age', 'occupation'] } })
    expect(view.templateIds).toMatchObject({ ancestors: view.custom[0].id, descendants: 'compact', hourglass: 'compact' })
    await page.getByText('Dit is een voorinstelling, dus je wijziging is op een kopie gedaan: "Compact" blijft ongewijzigd.').waitFor()
    // The cards grow to hold the fifth line of the near level.
    await expect.poll(() => page.locator('[data-node="root#1"] rect[data-card]').getAttribute('height')).toBe(String(16 + 15 * 5))

    await editor.getByTestId('template-width').fill('abc')
    await editor.getByTestId('template-width').press('Tab')
    await expect.poll(() => editor.getByTestId('template-width').inputValue()).toBe('190')
    await editor.getByTestId('template-width').fill('1000')
    await editor.getByTestId('template-width').press('Tab')
    await expect.poll(async () => (await store(page, 'treeView')).custom[0].width).toBe(400)
    await expect.poll(() => page.locator('[data-node="root#1"] rect[data-card]').getAttribute('width')).toBe('400')
    await editor.getByTestId('template-add-rule').click()
    await expect.poll(async () => (await store(page, 'treeView')).custom[0].rules).toHaveLength(1)
    await expect.poll(() => page.locator('[data-node="root#1"] rect[data-card]').getAttribute('stroke-dasharray')).toBe('5 3')
    await screenshot(page, 'tree-template-editor.png')
    expect(JSON.parse((await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'card-templates'"))[0]!.value)).toHaveLength(1)

    await editor.getByTestId('template-delete').click()
    await expect.poll(async () => (await store(page, 'treeView')).templateIds.ancestors).toBe('compact')
    expect((await store(page, 'treeView')).custom).toEqual([])
    await close()
  })
})
