import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { watch } from 'vue'
import { useBackend } from '../../../tests/support/channel'
import { createGroup, deleteGroup } from '@/records/groups/commands'
import { createPerson } from '@/records/persons/commands'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { getSetting, setSetting } from '@/tree/keyValues'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import { usePersonsStore } from './persons'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let persons: ReturnType<typeof usePersonsStore>
let folder: string

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  persons = usePersonsStore()
  folder = scratchFolder(home)
  expect(await treeStore.create(folder, 'Familie Jansen')).toBe(true)
})
afterEach(() => treeStore.close())

const id = (i: number) => `p${String(i).padStart(4, '0')}`

/** `count` persons named Jan or Piet Jansen or De Vries by turns, born in turns of years; every fifth without a birth. */
async function seed(count: number): Promise<void> {
  const people: Row[] = []
  const names: Row[] = []
  const facts: Row[] = []
  for (let i = 0; i < count; i++) {
    people.push({ id: id(i), sex: i % 2 ? 'F' : 'M' })
    names.push({ id: `n${i}`, person_id: id(i), is_primary: 1, given: i % 2 ? 'Piet' : 'Jan', surname: i % 3 ? 'Jansen' : 'Vries', prefix: i % 3 ? null : 'de' })
    if (i % 5 !== 4) facts.push({ id: `b${i}`, owner_type: 'person', owner_id: id(i), type: 'BIRT', date_kind: 'exact', date1: `${1800 + (i % 50)}`, sort_date: 2378497 + (i % 50) * 365 })
  }
  await insertRows(treeStore.tree!.db, [
    ['persons', people],
    ['names', names],
    ['facts', facts],
  ])
  await persons.reload()
}

/** The row at the index once its page has been read for the current list (asking for it keeps the page wanted). */
async function loadedRow(index: number) {
  await expect.poll(() => persons.rowAt(index) !== null && !persons.pending(index), { timeout: 5000 }).toBe(true)
  return persons.rowAt(index)!
}

/** The filters of the counts the list reads from now on. */
function countReads(): unknown[][] {
  const counts: unknown[][] = []
  const db = treeStore.tree!.db
  const query = db.query.bind(db)
  vi.spyOn(db, 'query').mockImplementation((sql, params) => {
    if (/COUNT\(\*\) AS n FROM/.test(sql)) counts.push(params ?? [])
    return query(sql, params)
  })
  return counts
}

/** The offsets of the pages the list reads from now on. */
function pageReads(): number[] {
  const offsets: number[] = []
  const db = treeStore.tree!.db
  const query = db.query.bind(db)
  vi.spyOn(db, 'query').mockImplementation((sql, params) => {
    if (/LIMIT \? OFFSET \?/.test(sql)) offsets.push(Number(params?.at(-1)))
    return query(sql, params)
  })
  return offsets
}

describe('person list store', () => {
  it('counts the persons and reads only the pages that stay wanted', async () => {
    await seed(450)
    expect(persons.total).toBe(450)
    // The first page is read beside the count, before the view asks for it.
    expect((await loadedRow(0)).id).toBeTruthy()
    const reads = pageReads()
    // Scrolled on before the page was read: page 1 is never read.
    persons.resetViewport()
    persons.rowAt(150)
    persons.resetViewport()
    expect((await loadedRow(420)).id).toBeTruthy()
    expect(reads).toEqual([400])
    await loadedRow(0)
    expect(reads).toEqual([400])
  })

  it('needs every word of the filter in the name, and counts again on every change', async () => {
    await seed(30)
    // Every word somewhere in the name: "jan" is also found in Jansen.
    await persons.setFilter('jan jans')
    expect(persons.total).toBe(20)
    await persons.setFilter('JAN VRIES')
    expect(persons.total).toBe(5)
    const row = await loadedRow(0)
    expect([row.name.given, row.name.prefix, row.name.surname]).toEqual(['Jan', 'de', 'Vries'])
    await persons.setFilter('vries jans')
    expect(persons.total).toBe(0)
    await persons.setFilter('')
    expect(persons.total).toBe(30)
  })

  it('shows a new filter’s rows before its count, and counts only the text typing rests on', async () => {
    await seed(450)
    await loadedRow(0)
    const counts = countReads()
    // Typed on before the rows of "p" arrived: neither "p" nor "pi" is counted.
    void persons.setFilter('p')
    void persons.setFilter('pi')
    const typed = persons.setFilter('pie')
    // The rows of the earlier text stay on screen, pending, until the fresh ones arrive.
    expect(persons.rowAt(0)).not.toBeNull()
    expect(persons.pending(0)).toBe(true)
    await loadedRow(0)
    expect(persons.total).toBe(450)
    await typed
    expect(persons.total).toBe(225)
    expect(counts).toEqual([['%pie%']])
    expect((await loadedRow(0)).name.given).toBe('Piet')
  })

  it('takes the count from a first page that ends the list, and reads no count', async () => {
    await seed(450)
    const counts = countReads()
    await persons.setFilter('jan vries')
    expect(persons.total).toBe(75)
    await persons.setFilter('qqqq')
    expect(persons.total).toBe(0)
    expect(counts).toEqual([])
    // Widened again past one page: at least the page's rows at once, then the count
    // ("jan" is found in Jansen too).
    const totals: number[] = []
    const stop = watch(() => persons.total, (total) => totals.push(total), { flush: 'sync' })
    await persons.setFilter('jan')
    stop()
    expect(totals).toEqual([100, 375])
  })

  it('sorts by birth with undated persons last both ways, and saves the sort for the tree', async () => {
    await seed(10)
    await persons.setSort('birth')
    const ascending = await Promise.all([0, 1, 7, 8, 9].map(loadedRow))
    expect(ascending.map((row) => row.birth.kind)).toEqual(['exact', 'exact', 'exact', 'none', 'none'])
    await persons.setSort('birth')
    expect(persons.prefs.sort).toEqual({ column: 'birth', dir: 'desc' })
    const descending = await Promise.all([0, 8, 9].map(loadedRow))
    expect(descending.map((row) => row.birth.kind)).toEqual(['exact', 'none', 'none'])
    expect(descending[0]!.id).toBe(id(8))
    expect(await getSetting(treeStore.tree!.db, 'ui.personList')).toEqual({ columns: ['name', 'birth', 'death', 'kekule'], sort: { column: 'birth', dir: 'desc' }, dateFull: true })
  })

  it('finds a person’s position under the filter and sort, and -1 for someone not listed', async () => {
    await seed(20)
    await persons.setFilter('piet')
    const fifth = await loadedRow(4)
    expect(await persons.indexOf(fifth.id)).toBe(4)
    expect(await persons.indexOf(id(0))).toBe(-1)
  })

  it('lists a group’s members and returns to everyone when the group is deleted', async () => {
    await seed(12)
    const groupId = (await treeStore.execute(createGroup, { name: 'Tak', members: [id(1), id(2), id(3)] }))!.result
    await persons.setGroup(groupId)
    expect(persons.total).toBe(3)
    expect((await loadedRow(2)).id).toMatch(/^p000[123]$/)
    await treeStore.execute(deleteGroup, { id: groupId })
    await expect.poll(() => persons.groupId).toBeNull()
    await expect.poll(() => persons.total).toBe(12)
  })

  it('keeps the shown rows through a change until the fresh page arrives', async () => {
    await seed(3)
    const before = await loadedRow(0)
    await treeStore.execute(createPerson, { name: { given: 'Aafke', surname: 'Aalsma' } })
    expect(persons.rowAt(0)?.id).toBe(before.id)
    await expect.poll(() => persons.rowAt(0)?.listName).toBe('Aalsma, Aafke')
    expect(persons.total).toBe(4)
  })

  it('takes the stored columns of a tree when it opens, unless the stored list is empty', async () => {
    const db = treeStore.tree!.db
    const path = treeStore.tree!.path
    await setSetting(db, 'ui.personList', { columns: ['name', 'sex'], sort: { column: 'children', dir: 'desc' }, dateFull: false })
    await treeStore.close()
    await treeStore.openPath(path)
    await expect.poll(() => persons.prefs.columns).toEqual(['name', 'sex'])
    expect(persons.prefs).toMatchObject({ sort: { column: 'children', dir: 'desc' }, dateFull: false })
    await persons.setColumns([])
    expect(await getSetting(treeStore.tree!.db, 'ui.personList')).toMatchObject({ columns: ['name'] })

    await setSetting(treeStore.tree!.db, 'ui.personList', { columns: [], sort: { column: 'children', dir: 'desc' }, dateFull: false })
    await treeStore.close()
    await treeStore.openPath(path)
    await expect.poll(() => persons.total).toBe(0)
    expect(persons.prefs).toEqual({ columns: ['name', 'birth', 'death', 'kekule'], sort: { column: 'name', dir: 'asc' }, dateFull: true })
  })
})
