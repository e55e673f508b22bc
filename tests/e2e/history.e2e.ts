// The history panel, the snapshots panel and the diff view as a person uses them: the
// commands by day, an undone one struck through, the way back to an entry or a snapshot
// with its toast, and the field-by-field comparison, handed over by "Vergelijk met nu",
// with its "Herstel dit" only while comparing with now.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { loggedCommand, snapshotAfter } from './support/changeLog'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { everyTable, queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

const stamp = '2026-01-01T00:00:00.000Z'
const localNoon = (daysBack: number) => {
  const date = new Date()
  date.setHours(12, 0, 0, 0)
  date.setDate(date.getDate() - daysBack)
  return date.toISOString()
}
const older = new Date(2024, 2, 12, 10, 30).toISOString()
/**
 * Some minutes ago, but never before today began: the panel groups by the local day, and
 * just after midnight "some minutes ago" would be yesterday. The order of the times stays.
 */
const earlier = (minutes: number) => {
  const today = new Date()
  today.setHours(0, 0, 0, 0)
  return new Date(Math.max(Date.now() - minutes * 60_000, today.getTime() + (60 - minutes) * 1000)).toISOString()
}

const jan = { id: 'p1', sex: 'M', created_at: stamp, updated_at: stamp }
const name = { id: 'n1', person_id: 'p1', is_primary: 1, given: 'Jan', surname: 'Visser', sort_order: 0 }
const hoorn = { id: 'pl1', name: 'Hoorn' }

/**
 * Four commands: Jan added in March 2024, renamed to Johannes yesterday, Hoorn added
 * today and renamed to Enkhuizen today, that rename undone. Snapshots after the first
 * and the third.
 */
const history = (): Statement[] => [
  ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', ['p1', 'M', stamp, stamp]],
  ['INSERT INTO names (id, person_id, is_primary, given, surname, sort_order) VALUES (?, ?, 1, ?, ?, 0)', ['n1', 'p1', 'Johannes', 'Visser']],
  ['INSERT INTO places (id, name) VALUES (?, ?)', ['pl1', 'Hoorn']],
  ...loggedCommand('c1', 'person.create', 'Persoon toegevoegd: Jan Visser', older, [
    { table: 'persons', rowId: 'p1', op: 'insert', after: jan },
    { table: 'names', rowId: 'n1', op: 'insert', after: name },
  ]),
  ...loggedCommand('c2', 'name.update', 'Naam gewijzigd: Jan Visser → Johannes Visser', localNoon(1), [
    { table: 'names', rowId: 'n1', op: 'update', before: { id: 'n1', given: 'Jan' }, after: { id: 'n1', given: 'Johannes' } },
  ]),
  ...loggedCommand('c3', 'place.create', 'Plaats toegevoegd: Hoorn', earlier(20), [{ table: 'places', rowId: 'pl1', op: 'insert', after: hoorn }]),
  ...loggedCommand(
    'c4',
    'place.update',
    'Plaats gewijzigd: Enkhuizen',
    earlier(10),
    [{ table: 'places', rowId: 'pl1', op: 'update', before: { id: 'pl1', name: 'Hoorn' }, after: { id: 'pl1', name: 'Enkhuizen' } }],
    true,
  ),
  snapshotAfter('s1', 'Na Jan', 'c1', older),
  snapshotAfter('s2', 'Na Hoorn', 'c3', earlier(15)),
]

async function openTree(name: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await page.locator('.dockview-theme-verdalin').waitFor()
  // Made as the test starts, so "today" is the day the panel shows.
  await seedTree(page, history())
  return { page, close: () => context.close() }
}

async function openFromWindowMenu(page: Page, item: string): Promise<void> {
  await page.getByRole('button', { name: 'Venster', exact: true }).click()
  await page.getByRole('menuitem', { name: item, exact: true }).click()
}

async function undo(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Bewerken', exact: true }).click()
  await page.getByRole('menuitem', { name: /^Ongedaan maken/ }).click()
}

const lastAction = (page: Page) => page.getByTestId('status-row').locator('[data-status=last]').textContent()

const snapshotItem = (page: Page, label: string) => page.locator('[data-snapshot]', { hasText: label })

/** "Vergelijk met nu" of a snapshot in the snapshots panel, brought forward first. */
async function compareWithNow(page: Page, label: string): Promise<void> {
  await openFromWindowMenu(page, 'Momentopnamen')
  const item = snapshotItem(page, label)
  await item.hover()
  await item.getByRole('button', { name: 'Vergelijk met nu' }).click()
}

const placeName = async (page: Page) => (await queryTree<{ name: string }>(page, "SELECT name FROM places WHERE id = 'pl1'"))[0]?.name ?? null

describe('the history panel', () => {
  it('groups by day, strikes through undone entries, filters by person and goes back to an entry with one undoable step', async () => {
    const { page, close } = await openTree('Familie Geschiedenis')
    await openFromWindowMenu(page, 'Geschiedenis')
    const panel = page.locator('[data-panel="history"]')
    await expect.poll(() => panel.getByRole('heading').allTextContents()).toEqual(['Vandaag', 'Gisteren', '12 maart 2024'])
    const items = panel.locator('li:not([role="heading"])')
    await expect.poll(() => items.locator('p:first-child').allTextContents()).toEqual([
      'Plaats gewijzigd: Enkhuizen',
      'Plaats toegevoegd: Hoorn',
      'Naam gewijzigd: Jan Visser → Johannes Visser',
      'Persoon toegevoegd: Jan Visser',
    ])
    const undone = items.first()
    expect(await undone.getAttribute('data-undone')).toBe('true')
    expect(await undone.locator('p.line-through').count()).toBe(1)
    expect(await undone.getByRole('button').count()).toBe(0)
    await expect.poll(() => items.nth(3).locator('p').nth(1).textContent()).toBe('10:30 · 2 wijzigingen')

    // Filtered to Johannes: only the commands whose rows are his or name him; the chip names him and clears the filter.
    await panel.getByRole('combobox', { name: 'Alleen wijzigingen van' }).fill('Joh')
    await page.getByRole('option', { name: 'Johannes Visser' }).click()
    await expect.poll(() => items.locator('p:first-child').allTextContents()).toEqual(['Persoon toegevoegd: Jan Visser'])
    await expect.poll(() => panel.locator('[data-filter-chip]').textContent()).toBe('Johannes Visser')
    await panel.getByRole('button', { name: 'Filter wissen' }).click()
    await expect.poll(() => items.count()).toBe(4)

    // Back to the state after the rename of Jan: the place added since goes, and comes back with undo.
    const renamed = items.nth(2)
    await renamed.hover()
    await renamed.getByRole('button', { name: 'Terug naar hier' }).click()
    await renamed.getByText('1 wijziging wordt teruggedraaid (met Ctrl+Z weer terug te halen).').waitFor()
    await renamed.getByRole('button', { name: 'Annuleren' }).click()
    expect(await renamed.getByText(/worden teruggedraaid/).count()).toBe(0)
    await renamed.hover()
    await renamed.getByRole('button', { name: 'Terug naar hier' }).click()
    await renamed.getByRole('button', { name: 'Terugzetten' }).click()
    await page.getByText('1 wijziging teruggedraaid naar "Naam gewijzigd: Jan Visser → Johannes Visser"').waitFor()
    await expect.poll(() => placeName(page)).toBeNull()
    await expect.poll(() => items.first().locator('p:first-child').textContent()).toBe(
      'Hersteld naar "Naam gewijzigd: Jan Visser → Johannes Visser"',
    )
    await undo(page)
    await expect.poll(() => placeName(page)).toBe('Hoorn')
    await close()
  })
})

describe('the diff view', () => {
  it('compares from the newest snapshot by person, offers "Herstel dit" only against now, and puts one field back', async () => {
    const { page, close } = await openTree('Familie Vergelijk')
    await openFromWindowMenu(page, 'Vergelijken')
    const panel = page.locator('[data-panel="diff"]')
    await expect.poll(() => panel.locator('[data-line-count]').textContent()).toBe('0 verschillen')
    await panel.getByText('Geen verschillen.').waitFor()

    // "Vergelijk met nu" of a snapshot hands its moment over and brings the view forward.
    const [{ seq }] = await queryTree<{ seq: number }>(page, "SELECT last_seq AS seq FROM snapshots WHERE id = 's1'")
    await compareWithNow(page, 'Na Jan')
    await panel.waitFor()
    await expect.poll(() => panel.locator('[data-line-count]').textContent()).toBe('2 verschillen')
    expect(await panel.locator('[data-moment="from"]').inputValue()).toBe(String(seq))
    await expect.poll(() => panel.locator('[data-group]').allTextContents()).toEqual(['Johannes Visser1 veld', 'Overig1 veld'])
    const given = panel.locator('[role="row"][data-kind="update"]')
    await expect.poll(() => given.locator('[role="cell"]').allTextContents()).toEqual(['naam · Voornamen', 'Jan', 'Johannes', 'Herstel dit'])
    await expect.poll(() => panel.locator('[data-kind="insert"] [role="cell"]').allTextContents()).toEqual(['places', '∅', 'toegevoegd', 'Herstel dit'])

    // Against a snapshot nothing is offered to put back.
    await panel.locator('[data-moment="to"]').selectOption({ index: 1 })
    await expect.poll(() => panel.getByRole('button', { name: 'Herstel dit' }).count()).toBe(0)
    await expect.poll(() => panel.locator('[data-line-count]').textContent()).toBe('2 verschillen')

    // The same snapshot handed over again compares with now once more.
    await compareWithNow(page, 'Na Jan')
    await expect.poll(() => panel.getByRole('button', { name: 'Herstel dit' }).count()).toBe(2)
    expect(await panel.locator('[data-moment="to"]').inputValue()).toBe('now')
    await given.getByRole('button', { name: 'Herstel dit' }).click()
    await expect.poll(async () => (await queryTree(page, "SELECT given FROM names WHERE id = 'n1'"))[0]).toEqual({ given: 'Jan' })
    await expect.poll(() => panel.locator('[data-line-count]').textContent()).toBe('1 verschil')
    await expect.poll(() => panel.locator('[data-group]').allTextContents()).toEqual(['Overig1 veld'])
    await close()
  })
})

/** The focused element's text, and whether all of it is on screen: an action folded away into its row is cut off by it. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLElement | null
    if (!element || element === document.body) return { text: '', shown: false }
    const box = element.getBoundingClientRect()
    let shown = box.height > 0 && box.width > 0
    for (let outer = element.parentElement; outer && shown; outer = outer.parentElement) {
      if (getComputedStyle(outer).overflowY === 'visible') continue
      const frame = outer.getBoundingClientRect()
      shown = box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5
    }
    return { text: element.textContent?.trim() ?? '', shown }
  })

describe('the snapshots panel', () => {
  it('puts every table back to a snapshot after its confirmation, as one step that one undo takes back', async () => {
    const { page, close } = await openTree('Familie Terugzetten')
    await openFromWindowMenu(page, 'Momentopnamen')
    const item = snapshotItem(page, 'Na Jan')
    await item.hover()
    await item.getByRole('button', { name: 'Bekijk stand' }).click()
    const banner = page.getByRole('status').filter({ hasText: 'Je bekijkt de stand na' })
    await banner.waitFor()
    const atSnapshot = await everyTable(page)
    await page.keyboard.press('Escape')
    await banner.waitFor({ state: 'detached' })
    const now = await everyTable(page)
    expect(now).not.toEqual(atSnapshot)

    await item.hover()
    await item.getByRole('button', { name: 'Herstellen' }).click()
    await item.getByText('2 wijzigingen worden teruggedraaid (met Ctrl+Z weer terug te halen).').waitFor()
    await item.getByRole('button', { name: 'Annuleren' }).click()
    expect(await item.getByText(/worden teruggedraaid/).count()).toBe(0)
    await item.hover()
    await item.getByRole('button', { name: 'Herstellen' }).click()
    await screenshot(page, 'snapshot-restore-confirm.png')
    await item.getByRole('button', { name: 'Terugzetten' }).click()
    await page.getByText('2 wijzigingen teruggedraaid naar "Na Jan"').waitFor()
    await expect.poll(() => everyTable(page)).toEqual(atSnapshot)
    await expect.poll(() => lastAction(page)).toBe('Hersteld naar "Na Jan"')

    await undo(page)
    await expect.poll(() => everyTable(page)).toEqual(now)
    await expect.poll(() => lastAction(page)).toBe('Ongedaan gemaakt: Hersteld naar "Na Jan"')
    await close()
  })

  it('restores a snapshot by keyboard alone, each action shown as the focus reaches it', async () => {
    const { page, close } = await openTree('Familie Toetsenbord')
    await openFromWindowMenu(page, 'Momentopnamen')
    // The pointer rests nowhere near the list, so nothing is shown by hovering.
    await page.mouse.move(0, 0)
    const item = snapshotItem(page, 'Na Jan')
    await item.waitFor()
    await page.locator('[data-panel="snapshots"]').getByRole('button', { name: 'Momentopname maken' }).focus()
    const reached: Awaited<ReturnType<typeof focused>>[] = []
    for (let step = 0; step < 6; step++) {
      await page.keyboard.press('Tab')
      reached.push(await focused(page))
    }
    const actions = ['Bekijk stand', 'Vergelijk met nu', 'Herstellen']
    expect(reached).toEqual([...actions, ...actions].map((text) => ({ text, shown: true })))
    expect(await item.evaluate((row) => row.contains(document.activeElement))).toBe(true)

    await page.keyboard.press('Enter')
    await item.getByText('2 wijzigingen worden teruggedraaid (met Ctrl+Z weer terug te halen).').waitFor()
    // The question takes the button's place; the focus lands on the answer that changes nothing.
    await expect.poll(() => focused(page)).toEqual({ text: 'Annuleren', shown: true })
    await page.keyboard.press('Shift+Tab')
    expect(await focused(page)).toEqual({ text: 'Terugzetten', shown: true })
    await page.keyboard.press('Enter')
    await page.getByText('2 wijzigingen teruggedraaid naar "Na Jan"').waitFor()
    await expect.poll(() => lastAction(page)).toBe('Hersteld naar "Na Jan"')
    // The focus stays in the row, so the keyboard goes on from where it was.
    expect(await item.evaluate((row) => row.contains(document.activeElement))).toBe(true)
    await close()
  })
})
