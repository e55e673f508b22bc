// The person list: a large tree read page by page, sorting, the quick filter, columns,
// the group scope, keeping the current person in view, its context menu and hover card.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { openTreeFromStart, personTreeOnDisk, recordPageReads } from './support/personTree'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { queryTree, seedTree, type Statement } from './support/treeData'

const session = useSession()

// Sorting 100,000 persons anew takes a loaded machine a while.
const slow = { timeout: 30_000 }

const stamp = '2026-01-01T00:00:00Z'
const list = (page: Page) => page.getByTestId('person-list')
const rows = (page: Page) => page.getByTestId('person-rows')
const loadedRow = (page: Page, position: number) => rows(page).locator(`[role=row][aria-rowindex="${position}"][data-person-id]`)
const cells = async (page: Page, position: number) => (await loadedRow(page, position).locator('[role=gridcell]').allTextContents()).map((text) => text.trim())
const personsTab = (page: Page) => page.locator('.dock-tab', { hasText: 'Personen' })

function store<T>(page: Page, name: string, field: string): Promise<T> {
  return page.evaluate(
    ([name, field]) => {
      const app = (document.querySelector('#app') as any).__vue_app__
      return app.config.globalProperties.$pinia._s.get(name)[field]
    },
    [name, field] as const,
  )
}

function select(page: Page, personId: string): Promise<void> {
  return page.evaluate((id) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    app.config.globalProperties.$pinia._s.get('selection').select(id)
  }, personId)
}

const scrollTo = (page: Page, where: 'end' | number) =>
  rows(page).evaluate((element, where) => {
    element.scrollTop = where === 'end' ? element.scrollHeight : where
  }, where)

/** Scrolls the row at the 1-based position to the top of the list. */
const scrollToRow = (page: Page, position: number) =>
  rows(page).evaluate((element, position) => {
    element.scrollTop = ((position - 1) * element.scrollHeight) / Number(element.getAttribute('aria-rowcount'))
  }, position)

/** A person with a birth year, or none when the year is null; a parent link when given. */
function person(id: string, given: string, surname: string, born: number | null, parentId?: string): Statement[] {
  return [
    ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, given.startsWith('A') ? 'F' : 'M', stamp, stamp]],
    ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-n`, id, given, surname]],
    ...(born === null
      ? []
      : [
          [
            "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_date, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?, ?)",
            [`${id}-b`, id, String(born), 2378497 + (born - 1800) * 365, stamp, stamp],
          ] as Statement,
        ]),
    ...(parentId ? [['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${id}-pc`, id, parentId]] as Statement] : []),
  ]
}

async function smallTree(name: string): Promise<{ page: Page; close: () => Promise<void> }> {
  const { context, page } = await openMainPage(session.browser, session.backend)
  await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), name)
  await list(page).waitFor()
  return { page, close: () => context.close() }
}

describe('the person list on 100,000 persons', () => {
  it('shows the total, reads only the pages it passes, and sorts undated persons last both ways', { timeout: 600_000 }, async () => {
    const path = await personTreeOnDisk(session.backend, 100_000)
    const { context, page } = await openMainPage(session.browser, session.backend)
    const reads = recordPageReads(page, 100_000)
    await openTreeFromStart(page, session.backend, path)
    await expect.poll(() => personsTab(page).textContent(), { timeout: 30_000 }).toContain('100.000')
    await loadedRow(page, 1).waitFor()
    // The first person by name is current, without a step back.
    await expect.poll(() => loadedRow(page, 1).getAttribute('aria-selected')).toBe('true')
    expect(await store<string[]>(page, 'selection', 'backStack')).toEqual([])
    expect(new Set(reads)).toEqual(new Set([0]))

    await scrollTo(page, 'end')
    await loadedRow(page, 100_000).waitFor()
    // Only the pages on screen at the end, each once: none of the 997 passed over.
    const atEnd = reads.filter((offset) => offset !== 0)
    expect(atEnd).toContain(99_900)
    expect(atEnd.every((offset) => offset >= 99_800)).toBe(true)
    expect(new Set(atEnd).size).toBe(atEnd.length)
    await screenshot(page, 'person-list-end.png')

    await list(page).getByRole('columnheader', { name: 'Geb.' }).click()
    await expect.poll(() => cells(page, 100_000).then((texts) => texts[1]), slow).toBe('')
    await scrollTo(page, 0)
    await expect.poll(() => cells(page, 1).then((texts) => texts[1]), slow).toMatch(/^1-5-1700$/)
    await list(page).getByRole('columnheader', { name: 'Geb.' }).click()
    await expect.poll(() => cells(page, 1).then((texts) => texts[1]), slow).toMatch(/-2019$/)
    await scrollTo(page, 'end')
    await expect.poll(() => cells(page, 100_000).then((texts) => texts[1]), slow).toBe('')
    const [undated] = await queryTree<{ n: number }>(page, "SELECT COUNT(*) AS n FROM persons WHERE id NOT IN (SELECT owner_id FROM facts WHERE owner_type = 'person' AND type = 'BIRT')")
    expect(undated!.n).toBe(10_000)
    await scrollToRow(page, 100_000 - undated!.n - 2)
    await expect.poll(() => cells(page, 100_000 - undated!.n + 1).then((texts) => texts[1]), slow).toBe('')
    await expect.poll(() => cells(page, 100_000 - undated!.n).then((texts) => texts[1]), slow).toMatch(/-1700$/)
    await context.close()
  })
})

describe('the person list', () => {
  it('needs every word of the quick filter and names what it found', async () => {
    const { page, close } = await smallTree('Familie Jansen')
    expect(await list(page).getByTestId('person-list-empty').textContent()).toContain('Nog geen personen.')
    await seedTree(page, [
      ...person('a', 'Jan', 'Jansen', 1850),
      ...person('b', 'Jan', 'Vries', 1851),
      ...person('c', 'Piet', 'Bakker', 1852),
      ...person('d', 'Jantje', 'Bosma', null),
    ])
    await expect.poll(() => personsTab(page).textContent()).toContain('4')
    await page.getByTestId('person-filter').fill('jan jans')
    await expect.poll(() => rows(page).locator('[role=row][data-person-id]').evaluateAll((found) => found.map((row) => row.getAttribute('data-person-id')))).toEqual(['a'])
    await page.getByTestId('person-filter').fill('jan pietersz')
    await expect.poll(() => list(page).getByTestId('person-list-empty').textContent()).toContain('Geen personen gevonden.')
    await close()
  })

  it('finds a person by the very text its row shows, as by the same words without the comma', async () => {
    const { page, close } = await smallTree('Familie Vries')
    await seedTree(page, [...person('a', 'Jan', 'Jansen', 1850), ...person('b', 'Jan', 'Vries', 1851), ...person('c', 'Piet', 'Vries', 1852)])
    await expect.poll(() => personsTab(page).textContent()).toContain('3')
    const shownIds = () => rows(page).locator('[role=row][data-person-id]').evaluateAll((found) => found.map((row) => row.getAttribute('data-person-id')))
    await expect.poll(() => shownIds()).toEqual(['a', 'b', 'c'])
    const shownName = (await cells(page, 2))[0]
    expect(shownName).toBe('Vries, Jan')
    for (const typed of [shownName, 'Vries Jan', 'vries,jan', 'Vries, Jan, ']) {
      await page.getByTestId('person-filter').fill(typed)
      await expect.poll(() => shownIds()).toEqual(['b'])
    }
    await page.getByTestId('person-filter').fill('Vries,')
    await expect.poll(() => shownIds()).toEqual(['b', 'c'])
    await close()
  })

  it('shows "Surname, Given names" and both full dates whole in the data-entry workspace, on a laptop screen and a large one', async () => {
    const { page, close } = await smallTree('Familie Hoekstra')
    await seedTree(page, [
      ...person('a', 'Trijntje Sjoerds', 'Hoekstra', 1850),
      [
        "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_date, created_at, updated_at) VALUES ('a-d', 'person', 'a', 'DEAT', 'exact', '1921-11-23', 2422652, ?, ?)",
        [stamp, stamp],
      ],
      ["UPDATE facts SET date1 = '1850-12-24' WHERE id = 'a-b'"],
    ])
    // Each cell's text against its own width, and the last column against the list's edge.
    const cutCells = () =>
      loadedRow(page, 1).evaluate((row) => {
        const edge = row.closest('[data-testid=person-rows]')!.getBoundingClientRect().right
        return [...row.querySelectorAll('[role=gridcell]')].flatMap((cell) => {
          const text = cell.querySelector('span.truncate') as HTMLElement
          const cut = text.scrollWidth > text.clientWidth || cell.getBoundingClientRect().right > edge + 0.5
          return cut ? [text.textContent] : []
        })
      })
    for (const size of [
      { width: 1440, height: 900 },
      { width: 1920, height: 1080 },
    ]) {
      await page.setViewportSize(size)
      await page.evaluate(() => window.dispatchEvent(new Event('verdalin:reset-layout')))
      await expect.poll(() => cells(page, 1)).toEqual(['Hoekstra, Trijntje Sjoerds', '24-12-1850', '23-11-1921', ''])
      expect(await cutCells(), `${size.width}×${size.height}`).toEqual([])
    }
    await close()
  })

  it.each([
    ['en', 'about jan 1642', 'before 28-12-1699', 'Born'],
    ['fy', 'ca. jan 1642', 'vóór 28-12-1699', 'Bert.'],
  ])('shows full dates with their words and "Surname, Given names" whole in %s on a laptop screen', async (language, about, before, bornHeader) => {
    const { page, close } = await smallTree(`Familie Hoekstra ${language}`)
    const fact = (id: string, type: string, kind: string, date: string): Statement => [
      "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_date, created_at, updated_at) VALUES (?, 'person', 'a', ?, ?, ?, 1, ?, ?)",
      [id, type, kind, date, stamp, stamp],
    ]
    await seedTree(page, [...person('a', 'Trijntje Sjoerds', 'Hoekstra', null), fact('a-b', 'BIRT', 'about', '1642-01'), fact('a-d', 'DEAT', 'before', '1699-12-28')])
    await page.evaluate((language) => {
      const prefs = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('prefs')
      prefs.prefs.language = language
    }, language)
    await page.setViewportSize({ width: 1440, height: 900 })
    await page.evaluate(() => window.dispatchEvent(new Event('verdalin:reset-layout')))
    await list(page).getByRole('columnheader', { name: bornHeader }).waitFor()
    await expect.poll(() => cells(page, 1)).toEqual(['Hoekstra, Trijntje Sjoerds', about, before, ''])
    const cutTexts = () =>
      loadedRow(page, 1).evaluate((row) =>
        [...row.querySelectorAll('[role=gridcell] span.truncate')].flatMap((text) => (text.scrollWidth > text.clientWidth ? [text.textContent] : [])),
      )
    await expect.poll(() => cutTexts()).toEqual([])
    await screenshot(page, `person-list-dates-${language}.png`)
    await close()
  })

  it('selects by click and arrow keys, keeps the current person in view and opens its menu and hover card', async () => {
    const { page, close } = await smallTree('Familie Bosma')
    const many = Array.from({ length: 300 }, (_, i) => person(`p${String(i).padStart(3, '0')}`, 'Sjoerd', `Bosma${String(i).padStart(3, '0')}`, 1800 + (i % 90)))
    await seedTree(page, [...many.flat(), ...person('kid', 'Anna', 'Aalsma', 1900, 'p000')])
    await loadedRow(page, 1).waitFor()
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('kid')

    await loadedRow(page, 3).click()
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('p001')
    await rows(page).press('ArrowDown')
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('p002')
    await rows(page).press('ArrowUp')
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('p001')

    // Chosen elsewhere: the list scrolls the row into the middle.
    await select(page, 'p250')
    await expect.poll(() => loadedRow(page, 252).getAttribute('aria-selected')).toBe('true')
    const box = await loadedRow(page, 252).boundingBox()
    const view = await rows(page).boundingBox()
    expect(Math.abs(box!.y + box!.height / 2 - (view!.y + view!.height / 2))).toBeLessThan(box!.height * 2)

    await scrollTo(page, 0)
    await loadedRow(page, 1).hover()
    await expect.poll(() => page.getByTestId('person-hover-card').textContent()).toContain('Bosma000')
    expect(await page.getByTestId('person-hover-card').textContent()).toContain('Ouders')

    await loadedRow(page, 2).click({ button: 'right' })
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('p000')
    expect(await page.getByTestId('person-hover-card').count()).toBe(0)
    const menu = page.getByRole('menu')
    expect((await menu.getByRole('menuitem').allTextContents()).map((text) => text.trim())).toEqual(['Open persoonskaart', 'Favoriet', 'Persoon verwijderen'])
    await menu.getByRole('menuitem', { name: 'Persoon verwijderen' }).click()
    expect(await store(page, 'ui', 'deletePersonId')).toBe('p000')
    await screenshot(page, 'person-list-selected.png')
    await close()
  })

  it.each(['Shift+F10', 'ContextMenu'])('opens the current row’s menu with %s and chooses from it by keyboard', async (keys) => {
    const { page, close } = await smallTree(`Familie ${keys.replace('+', '')}`)
    await seedTree(page, [...person('a', 'Anna', 'Toet', 1850), ...person('b', 'Bart', 'Toet', 1851)])
    await loadedRow(page, 2).click()
    await expect.poll(() => store(page, 'selection', 'currentId')).toBe('b')
    await rows(page).press(keys)
    const menu = page.getByRole('menu')
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent?.trim())).toBe('Open persoonskaart')
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('Enter')
    await expect.poll(() => store<string[]>(page, 'favorites', 'ids')).toEqual(['b'])
    expect(await menu.count()).toBe(0)
    await close()
  })

  it('shows, hides and moves columns, keeps them for the tree, and lists a group’s members', async () => {
    const { page, close } = await smallTree('Familie Visser')
    await seedTree(page, [
      ...person('a', 'Anna', 'Visser', 1850),
      ...person('b', 'Bart', 'Visser', null),
      ...person('c', 'Cor', 'Visser', 1830, 'a'),
      ["INSERT INTO places (id, name) VALUES ('sneek', 'Sneek')"],
      ["UPDATE facts SET place_id = 'sneek' WHERE id = 'a-b'"],
      ["INSERT INTO groups (id, name, kind, created_at) VALUES ('g1', 'Tak Anna', 'manual', ?)", [stamp]],
      ["INSERT INTO group_members (group_id, person_id) VALUES ('g1', 'a'), ('g1', 'c')"],
    ])
    await loadedRow(page, 1).waitFor()
    const headers = () => list(page).getByRole('columnheader').allTextContents()
    expect((await headers()).map((text) => text.trim())).toEqual(['Naam', 'Geb.', 'Overl.', 'Kek.'])

    await page.getByRole('button', { name: 'Kolommen' }).click()
    const columnsMenu = page.getByTestId('person-columns-menu')
    // Opened from the group header, the menu takes the keyboard: an item is chosen by typing.
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent?.trim())).toBe('Geb.')
    await page.keyboard.type('Plaats')
    await page.keyboard.press('Enter')
    await columnsMenu.getByRole('menuitemcheckbox', { name: 'Overl.' }).click()
    // The menu stays open while columns are chosen.
    await columnsMenu.getByRole('menuitemcheckbox', { name: 'Volledige datums' }).click()
    await page.keyboard.press('Escape')
    await expect.poll(headers).toEqual(['Naam', 'Geb.', 'Kek.', 'Plaats'])
    expect(await cells(page, 1)).toEqual(['Visser, Anna', '1850', '', 'Sneek'])

    await list(page).getByRole('columnheader', { name: 'Plaats' }).dragTo(list(page).getByRole('columnheader', { name: 'Geb.' }))
    await expect.poll(headers).toEqual(['Naam', 'Plaats', 'Geb.', 'Kek.'])
    await list(page).getByRole('columnheader', { name: 'Kek.' }).click()
    expect(await list(page).getByRole('columnheader', { name: 'Naam' }).getAttribute('aria-sort')).toBe('ascending')
    await expect
      .poll(() => queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'ui.personList'"))
      .toEqual([{ value: JSON.stringify({ columns: ['name', 'birthPlace', 'birth', 'kekule'], sort: { column: 'name', dir: 'asc' }, dateFull: false }) }])

    await page.getByTestId('person-scope').click()
    await page.getByRole('menuitem', { name: /Tak Anna/ }).click()
    await expect.poll(() => personsTab(page).textContent()).toContain('2')
    expect(await page.getByTestId('person-scope').textContent()).toContain('Tak Anna')
    await screenshot(page, 'person-list-columns.png')
    await close()
  })
})
