import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { SqlValue } from '@/tree/sql'
import { personListKeyRebuildStatements } from '@/records/persons/listKeys'
import { migrateSchema } from '@/tree/schema/migrate'
import { treeHost } from '@/tree/treeHost'
import { engineTree, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { countPersons, getPersonDetail, getPersonSummaries, listPersons, personListPosition, type PersonSort } from '.'
import { compareNocase, defaultScanParting, nameOrderedIdsFromEndSql, nameOrderedIdsSql } from './nameOrderedPage'
import { keyedOrderIds, keyedOrderOf } from './keyedOrderPage'
import { unkeyedOrderIds } from './unkeyedOrderPage'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const name = (id: string, person: string, given: string | null, surname: string | null, extra: Record<string, unknown> = {}) => ({
  id,
  person_id: person,
  given,
  surname,
  is_primary: 1,
  sort_order: 0,
  ...extra,
})
const birth = (id: string, owner: string, sortDate: number | null, extra: Record<string, unknown> = {}) => ({
  id,
  owner_type: 'person',
  owner_id: owner,
  type: 'BIRT',
  date_kind: sortDate === null ? 'none' : 'exact',
  date1: sortDate === null ? null : `${1800 + sortDate}`,
  sort_date: sortDate,
  ...extra,
})

// a..g: g has no names, f has no birth, e has a birth without a date; d's list name is
// the primary one, its other name says "Marten".
beforeEach(() =>
  insertRows(tree.db, [
    ['persons', ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((id) => ({ id, sex: id < 'd' ? 'M' : 'F' }))],
    ['places', [{ id: 'pl1', name: 'Sneek' }]],
    [
      'names',
      [
        name('na', 'a', 'Jan', 'Vries', { prefix: 'de' }),
        name('nb', 'b', 'Jan', 'Smit'),
        name('nc', 'c', 'Piet', 'Vries'),
        name('nd', 'd', 'Anna', '100%_Echt'),
        name('nd2', 'd', 'Marten', 'Anders', { is_primary: 0, sort_order: 1 }),
        name('ne', 'e', 'Klaas', 'Aa', { sort_as: 'Zwart' }),
        name('nf', 'f', 'Jan', 'Vriesma'),
      ],
    ],
    [
      'facts',
      [
        birth('ba', 'a', 30, { place_id: 'pl1' }),
        birth('bb', 'b', 10),
        birth('bc', 'c', 10),
        birth('bd', 'd', 20),
        birth('bd2', 'd', 5, { sort_order: 1 }),
        birth('be', 'e', null),
      ],
    ],
    ['parent_child', [{ id: 'pc1', parent_id: 'a', child_id: 'b' }, { id: 'pc2', parent_id: 'a', child_id: 'c' }]],
  ]),
)

const ids = async (page: Parameters<typeof listPersons>[1]) => (await listPersons(tree.db, page)).map((row) => row.id)

describe('the person list', () => {
  it.each([
    ['', ['g', 'd', 'b', 'a', 'c', 'f', 'e']],
    ['jan', ['b', 'a', 'f']],
    ['jan vries', ['a', 'f']],
    ['vries  JAN ', ['a', 'f']],
    ['jan de', ['a']],
    ['Vries, Jan', ['a', 'f']],
    ['Vries, Jan de', ['a']],
    ['vries,jan', ['a', 'f']],
    [' , ', ['g', 'd', 'b', 'a', 'c', 'f', 'e']],
    ['marten', []],
    ['100%', ['d']],
    ['0%_', ['d']],
    ['1_0', []],
    ['%', ['d']],
    ['v%s', []],
  ])('filtered by %j lists %j', async (filter, expected) => {
    expect(await ids({ filter })).toEqual(expected)
    expect(await countPersons(tree.db, filter)).toBe(expected.length)
  })

  it.each([
    ['F', '', ['b', 'u', 'a', 'c']],
    ['M', 'jan', ['f']],
    ['M', '', ['g', 'd', 'u', 'f', 'e']],
    ['F', '', ['b', 'c', 'a', 'u'], { column: 'birth', dir: 'asc' }],
    ['M', '', ['d', 'e', 'f', 'g', 'u'], { column: 'birth', dir: 'desc' }],
  ] as [string, string, string[], PersonSort?][])('leaving out sex %s and filtered by %j lists %j, keeping a person of unknown sex (sorted by %j)', async (notSex, filter, expected, sort) => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'u', sex: 'U' }]],
      ['names', [name('nu', 'u', 'Sape', 'Tolsma')]],
    ])
    expect(await ids({ filter, notSex, ...(sort ? { sort } : {}) })).toEqual(expected)
    for (const [position, id] of expected.entries()) expect(await personListPosition(tree.db, id, { filter, notSex, ...(sort ? { sort } : {}) })).toBe(position)
  })

  it.each([
    [{ column: 'birth', dir: 'asc' }, ['b', 'c', 'd', 'a', 'e', 'f', 'g']],
    [{ column: 'birth', dir: 'desc' }, ['a', 'd', 'b', 'c', 'e', 'f', 'g']],
    [{ column: 'name', dir: 'desc' }, ['e', 'f', 'c', 'a', 'b', 'd', 'g']],
    [{ column: 'birthPlace', dir: 'desc' }, ['a', 'b', 'c', 'd', 'e', 'f', 'g']],
    [{ column: 'children', dir: 'desc' }, ['a', 'b', 'c', 'd', 'e', 'f', 'g']],
    [{ column: 'sex', dir: 'asc' }, ['d', 'e', 'f', 'g', 'a', 'b', 'c']],
  ] as [PersonSort, string[]][])('sorted by %j lists %j, and finds each person at its place', async (sort, expected) => {
    expect(await ids({ sort })).toEqual(expected)
    for (const [position, id] of expected.entries()) expect(await personListPosition(tree.db, id, { sort })).toBe(position)
  })

  it.each(['asc', 'desc'] as const)('pages by birth %s across the dated and undated persons, also within a group', async (dir) => {
    const sort: PersonSort = { column: 'birth', dir }
    for (const group of [undefined, ['g', 'e', 'b', 'a']]) {
      const whole = await ids({ sort, ids: group })
      expect(whole).toHaveLength(group?.length ?? 7)
      for (const limit of [1, 2, 3])
        for (let offset = 0; offset <= whole.length; offset++) expect(await ids({ sort, ids: group, limit, offset })).toEqual(whole.slice(offset, offset + limit))
      for (const [position, id] of whole.entries()) expect(await personListPosition(tree.db, id, { sort, ids: group })).toBe(position)
    }
    expect(await personListPosition(tree.db, 'c', { sort, ids: ['a'] })).toBe(-1)
    expect(await personListPosition(tree.db, 'nobody', { sort })).toBe(-1)
  })

  it('pages latest births first through runs of equal dates, each run in ascending ids, also within a group', async () => {
    // Runs of 1, 4, 2 and 6 persons born on one date; their ids are not in date order.
    const runs = [[7], [3, 3, 3, 3], [9, 9], [1, 1, 1, 1, 1, 1]]
    const born = runs.flat().map((date, at) => ({ id: `r${String((at * 7) % 13).padStart(2, '0')}`, date }))
    await insertRows(tree.db, [
      ['persons', born.map(({ id }) => ({ id }))],
      ['facts', born.map(({ id, date }) => birth(`b${id}`, id, 100 + date))],
    ])
    const sort: PersonSort = { column: 'birth', dir: 'desc' }
    for (const group of [undefined, born.filter((_, at) => at % 3 !== 1).map(({ id }) => id)]) {
      const listed = born.filter(({ id }) => !group || group.includes(id))
      const latestFirst = listed.sort((one, other) => other.date - one.date || (one.id < other.id ? -1 : 1)).map(({ id }) => id)
      // Without a group the tree's own persons follow: a, d, b and c born earlier, then the undated.
      const expected = group ? latestFirst : [...latestFirst, 'a', 'd', 'b', 'c', 'e', 'f', 'g']
      expect(await ids({ sort, ids: group })).toEqual(expected)
      for (const limit of [1, 2, 3, 5])
        for (let offset = 0; offset <= expected.length; offset++) expect(await ids({ sort, ids: group, limit, offset })).toEqual(expected.slice(offset, offset + limit))
    }
  })

  it('pages, restricts to given ids (none when empty), and places a person outside the filter at -1', async () => {
    expect(await ids({ limit: 2, offset: 3 })).toEqual(['a', 'c'])
    expect(await ids({ ids: ['c', 'a', 'x'] })).toEqual(['a', 'c'])
    expect(await ids({ ids: [] })).toEqual([])
    expect(await countPersons(tree.db, '', [])).toBe(0)
    expect(await countPersons(tree.db, 'jan', ['a', 'b'])).toBe(2)
    expect(await personListPosition(tree.db, 'a', { filter: 'jan vries' })).toBe(0)
    expect(await personListPosition(tree.db, 'b', { filter: 'jan vries' })).toBe(-1)
    expect(await personListPosition(tree.db, 'nobody')).toBe(-1)
  })

  it.each(['asc', 'desc'] as const)('places persons with empty name keys where the %s name order lists them', async (dir) => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'h' }, { id: 'i' }, { id: 'j' }]],
      ['names', [name('nh', 'h', 'Zus', null), name('nj', 'j', null, null), name('nj2', 'j', 'Anders', 'Aa', { is_primary: 0, sort_order: 1 })]],
    ])
    const sort: PersonSort = { column: 'name', dir }
    const listed = await ids({ sort })
    expect(listed).toHaveLength(10)
    // j's list name has no parts at all, h's only a given name.
    expect(listed.indexOf('j') < listed.indexOf('h')).toBe(dir === 'asc')
    for (const [position, id] of listed.entries()) expect(await personListPosition(tree.db, id, { sort })).toBe(position)
    expect(await personListPosition(tree.db, 'j', { sort, ids: ['j', 'i', 'g'] })).toBe(2)
  })

  it('refuses an unknown sort before asking the tree', async () => {
    await expect(listPersons(tree.db, { sort: { column: 'age' as never, dir: 'asc' } })).rejects.toThrow('unknown person list sort age')
  })

  it('gives each row its list name, vital dates, birth place and children', async () => {
    const rows = await listPersons(tree.db, { ids: ['a', 'd', 'g'] })
    expect(rows.map(({ id, displayName, listName, birthPlace, childCount }) => ({ id, displayName, listName, birthPlace, childCount }))).toEqual([
      { id: 'g', displayName: '', listName: '', birthPlace: null, childCount: 0 },
      { id: 'd', displayName: 'Anna 100%_Echt', listName: '100%_Echt, Anna', birthPlace: null, childCount: 0 },
      { id: 'a', displayName: 'Jan de Vries', listName: 'Vries, Jan de', birthPlace: 'Sneek', childCount: 2 },
    ])
    expect(rows[0].name).toEqual({ given: null, nickname: null, prefix: null, surname: null, suffix: null, patronymic: null, title: null, sort_as: null })
    expect(rows[1].birth).toEqual({ kind: 'exact', date: { year: 1820 } })
    expect(rows[2].death).toEqual({ kind: 'none' })
  })
})

// Ids in an order unlike the names', with keys equal but for case or missing, so that
// every part of the keys holds some of most pages; the prefix "ter" only the first
// ten ids have, which one part holds.
const givens = ['Jan', 'jan', 'JAN', 'Jantje', null]
const surnames = ['Vries', 'vries', 'Aa', null, 'Zwart', 'Bakker']
const count = 60
const idNumber = (at: number) => (at * 37) % count
const person = (at: number) => `q${String(idNumber(at)).padStart(2, '0')}`

const insertKeyedPersons = () =>
  insertRows(tree.db, [
    ['persons', Array.from({ length: count }, (_, at) => ({ id: person(at), sex: 'U' }))],
    ['names', Array.from({ length: count }, (_, at) => name(`nq${at}`, person(at), givens[at % givens.length], surnames[(at * 7) % surnames.length], { prefix: idNumber(at) < 10 ? 'ter' : null }))],
  ])

// The page as one scan of the keys from the start picks it.
const oneScan = async (page: Parameters<typeof listPersons>[1] & { limit: number; offset: number }) => {
  const picked = nameOrderedIdsSql(page, page.limit, page.offset)
  return (await tree.db.query<{ id: string }>(picked.sql, picked.params)).map((row) => row.id)
}

describe('a filtered page read in parts', () => {
  beforeEach(insertKeyedPersons)

  it.each([
    ['jan', 'asc', 0, 7],
    ['jan', 'asc', 7, 7],
    ['jan', 'desc', 0, 7],
    ['jan', 'desc', 21, 7],
    ['jan vries', 'asc', 3, 4],
    ['a', 'asc', 30, 12],
    ['a', 'desc', 55, 10],
    ['ter', 'asc', 0, 10],
    ['ter', 'desc', 2, 8],
  ] as [string, 'asc' | 'desc', number, number][])('under %j in %s order from %i on (%i rows) is the page of one scan', async (filter, dir, offset, limit) => {
    const page = { filter, sort: { column: 'name', dir } as PersonSort, offset, limit }
    const scanned = await oneScan(page)
    expect(scanned.length).toBeGreaterThan(0)
    expect((await listPersons(tree.db, page, { ...defaultScanParting, fromKeys: 0 })).map((row) => row.id)).toEqual(scanned)
  })

  it('finds persons written after the keys were last counted', async () => {
    const parted = { ...defaultScanParting, fromKeys: 0 }
    const page = { filter: 'ter', limit: 20 }
    await listPersons(tree.db, page, parted)
    await insertRows(tree.db, [
      ['persons', [{ id: 'z1', sex: 'U' }, { id: 'z2', sex: 'U' }]],
      ['names', [name('nz1', 'z1', 'Aaltje', 'Aa', { prefix: 'ter' }), name('nz2', 'z2', 'Abel', 'Aa', { prefix: 'ter' })]],
    ])
    const scanned = await oneScan({ ...page, offset: 0 })
    expect(scanned).toEqual(expect.arrayContaining(['z1', 'z2']))
    expect((await listPersons(tree.db, page, parted)).map((row) => row.id)).toEqual(scanned)
  })
})

describe('the name keys of the parts', () => {
  it('are ordered as SQLite orders them without regard to case', async () => {
    const texts = ['jan', 'Jan', 'JAN', 'jAn', '', 'Ä', 'ä', 'a', 'Z', '_x', '[x', 'Æsa', 'ǅ', '\uE000', '\u{1F600}', '\uFFFD', 'Ærø', 'ß', 'SS', 'ss', 'jan2']
    const sqlite = await tree.db.query<{ value: string }>('SELECT value FROM json_each(?) ORDER BY value COLLATE NOCASE, key', [JSON.stringify(texts)])
    const indexed = texts.map((text, at) => ({ text, at }))
    const ours = indexed.sort((one, other) => compareNocase(one.text, other.text) || one.at - other.at).map(({ text }) => text)
    expect(ours).toEqual(sqlite.map((row) => row.value))
    expect([compareNocase(null, ''), compareNocase('', null), compareNocase(null, null)].map(Math.sign)).toEqual([-1, 1, 0])
  })
})

describe('a page near the end of the name order', () => {
  beforeEach(insertKeyedPersons)
  const limit = 7

  it.each([
    ['asc', {}],
    ['desc', {}],
    ['asc', { ids: ['q01', 'q02', 'q07', 'q13', 'q20', 'q33', 'q41', 'q42', 'q58', 'a', 'g', 'x'] }],
    ['desc', { notSex: 'F' }],
  ] as ['asc' | 'desc', Parameters<typeof listPersons>[1]][])('in %s order, scoped to %j, is picked from the end as a scan from the start picks it', async (dir, scope) => {
    const sort: PersonSort = { column: 'name', dir }
    const total = (await oneScan({ ...scope, sort, limit: 1000, offset: 0 })).length
    for (let offset = 0; offset <= total + limit; offset++) {
      const page = { ...scope, sort, limit, offset }
      const fromEnd = await nameOrderedIdsFromEndSql(tree.db, page, limit, offset, 0)
      if (offset + limit / 2 <= total / 2) {
        expect(fromEnd).toBeNull()
        continue
      }
      // The walk to the page is from the end: shorter than half the list.
      expect(fromEnd!.params.at(-1)).toBeLessThan(total / 2)
      const picked = (await tree.db.query<{ id: string }>(fromEnd!.sql, fromEnd!.params)).map((row) => row.id)
      expect(picked.reverse()).toEqual(await oneScan(page))
    }
  })

  it('is picked from the start before the offset that pays for the count, and always under words', async () => {
    const sort: PersonSort = { column: 'name', dir: 'asc' }
    expect(await nameOrderedIdsFromEndSql(tree.db, { sort }, limit, 60, 61)).toBeNull()
    expect(await nameOrderedIdsFromEndSql(tree.db, { sort }, limit, 60, 60)).not.toBeNull()
    expect(await nameOrderedIdsFromEndSql(tree.db, { sort, filter: 'jan' }, limit, 60, 0)).toBeNull()
  })
})

// The keyed persons again, with sexes, birth places equal but for case or missing,
// numbers of children, baptism dates and change times in runs of equal values whose ids
// are not in order; nobody has a death.
const insertOrderedPersons = async () => {
  await insertKeyedPersons()
  const places = ['Sneek', 'sneek', 'Joure', null, 'Aduard']
  await insertRows(tree.db, [
    ['places', places.flatMap((place, at) => (place ? [{ id: `pl-${at}`, name: place }] : []))],
    ['facts', Array.from({ length: count }, (_, at) => birth(`bq${at}`, person(at), at, { place_id: places[at % places.length] ? `pl-${at % places.length}` : null }))],
    // Baptisms of every other person on four dates, in runs whose ids are not in order.
    ['facts', Array.from({ length: count / 2 }, (_, at) => birth(`cq${at}`, person(2 * at), at % 4, { type: 'BAPM' }))],
    ['parent_child', Array.from({ length: count }, (_, at) => ({ id: `pcq${at}`, parent_id: person((at * 3) % 7), child_id: person(at) }))],
  ])
  await tree.db.executeBatch(
    Array.from({ length: count }, (_, at) => ({ sql: 'UPDATE persons SET sex = ?, updated_at = ? WHERE id = ?', params: [['M', 'F', 'U'][at % 3], `2026-01-0${at % 4}`, person(at)] })),
  )
}

describe('a page in an order with stored keys', () => {
  beforeEach(insertOrderedPersons)
  const limit = 7

  // Every row as a plain sort of the whole scope gives it.
  const sorted = (scope: Parameters<typeof listPersons>[1]) => unkeyedOrderIds(tree.db, scope!, 1000, 0)

  it.each([
    ['birthPlace', 'asc', {}],
    ['birthPlace', 'desc', {}],
    ['sex', 'asc', {}],
    ['sex', 'desc', { notSex: 'F' }],
    ['children', 'asc', { ids: ['a', 'b', 'c', 'q03', 'q17', 'q29', 'q44', 'q51', 'x'] }],
    ['children', 'desc', {}],
    ['updated', 'asc', { ids: ['a', 'g', 'q01', 'q02', 'q07', 'q13', 'q20', 'q33', 'q41', 'q42', 'q58'] }],
    ['updated', 'desc', {}],
    ['birth', 'asc', {}],
    ['birth', 'desc', { ids: ['a', 'e', 'f', 'q00', 'q05', 'q17', 'q29', 'q44', 'q51', 'x'] }],
    ['baptism', 'asc', { notSex: 'F' }],
    ['baptism', 'desc', {}],
    ['death', 'asc', {}],
    ['death', 'desc', { ids: ['g', 'q03', 'q17', 'q29', 'q44', 'q51', 'q52', 'q58', 'e'] }],
  ] as [PersonSort['column'], 'asc' | 'desc', Parameters<typeof listPersons>[1]][])('by %s %s, scoped to %j, is the plain sort at every offset, from either end, and places each person', async (column, dir, scope) => {
    const sort: PersonSort = { column, dir }
    const order = keyedOrderOf(sort)!
    const all = await sorted({ ...scope, sort })
    expect(all.length).toBeGreaterThan(limit)
    for (let offset = 0; offset <= all.length + limit; offset++) {
      const page = { ...scope, sort }
      const expected = all.slice(offset, offset + limit)
      expect(await keyedOrderIds(tree.db, order, page, limit, offset, 0), `from the end at ${offset}`).toEqual(expected)
      expect(await keyedOrderIds(tree.db, order, page, limit, offset, Infinity), `from the start at ${offset}`).toEqual(expected)
    }
    for (const [position, id] of all.entries()) expect(await personListPosition(tree.db, id, { ...scope, sort })).toBe(position)
    expect(await ids({ ...scope, sort, limit: 1000 })).toEqual(all)
  })

  it('is walked from the end only past the middle, from the offset that pays for the count, and read from an index in both directions', async () => {
    const statements: string[] = []
    const db = { query: ((sql: string, params?: SqlValue[]) => (statements.push(sql), tree.db.query(sql, params))) as typeof tree.db.query }
    const sort: PersonSort = { column: 'sex', dir: 'asc' }
    const order = keyedOrderOf(sort)!
    const backwards = () => statements.filter((sql) => sql.endsWith('p.id DESC LIMIT ? OFFSET ?')).length
    await keyedOrderIds(db, order, { sort }, limit, 60, 0)
    expect(backwards()).toBe(1)
    await keyedOrderIds(db, order, { sort }, limit, 10, 0)
    await keyedOrderIds(db, order, { sort }, limit, 60, 61)
    expect(backwards()).toBe(1)
    for (const column of ['birth', 'baptism', 'death', 'burial', 'birthPlace', 'sex', 'children', 'updated'] as const)
      for (const dir of ['asc', 'desc'] as const)
        for (const from of [0, Infinity]) {
          statements.length = 0
          await keyedOrderIds(db, keyedOrderOf({ column, dir })!, { sort: { column, dir } }, limit, 60, from)
          const picked = statements.at(-1)!
          const plan = (await tree.db.query(`EXPLAIN QUERY PLAN ${picked}`, [limit, 0])).map((step) => String(step.detail))
          expect(plan.join('; '), `${column} ${dir}`).toMatch(/COVERING INDEX/)
          expect(plan.join('; '), `${column} ${dir}`).not.toMatch(/TEMP B-TREE/)
        }
  })

  it('places a person without the key by counting a range of ids after the keyed persons, not every person without it', async () => {
    const statements: { sql: string; params: SqlValue[] }[] = []
    const db = { query: ((sql: string, params: SqlValue[] = []) => (statements.push({ sql, params }), tree.db.query(sql, params))) as typeof tree.db.query }
    // Nobody has a death; e's birth has no date; e and g have no birth place.
    for (const [column, id] of [['death', 'q17'], ['birth', 'e'], ['birthPlace', 'g']] as const)
      for (const dir of ['asc', 'desc'] as const) {
        statements.length = 0
        const sort: PersonSort = { column, dir }
        const all = await sorted({ sort })
        expect(await personListPosition(db, id, { sort })).toBe(all.indexOf(id))
        const counted = statements.find(({ sql }) => sql.includes('IS NULL) = 1'))!
        const plan = (await tree.db.query(`EXPLAIN QUERY PLAN ${counted.sql}`, counted.params)).map((step) => String(step.detail)).join('; ')
        expect(plan, `${column} ${dir}`).toMatch(/person_id<\?/)
      }
  })
})

describe('the date orders of a tree an older program wrote', () => {
  it('list every date in the order they had, read from an index from either end once the tree is brought up to date', async () => {
    const db = await engineTree(home, 18)
    try {
      // Births in runs of equal dates, a third of them undated, a death for every fourth person.
      const people = Array.from({ length: 40 }, (_, at) => `o${String((at * 17) % 40).padStart(2, '0')}`)
      await insertRows(db, [
        ['persons', people.map((id) => ({ id }))],
        [
          'facts',
          [
            ...people.map((id, at) => birth(`ob${at}`, id, at % 3 === 2 ? null : at % 5)),
            ...people.flatMap((id, at) => (at % 4 === 0 ? [birth(`od${at}`, id, 70 + (at % 3), { type: 'DEAT' })] : [])),
          ],
        ],
      ])
      await db.executeBatch(personListKeyRebuildStatements())
      const sorts = (['birth', 'death', 'burial'] as const).flatMap((column) => (['asc', 'desc'] as const).map((dir): PersonSort => ({ column, dir })))
      const before = await Promise.all(sorts.map((sort) => unkeyedOrderIds(db, { sort }, 1000, 0)))
      expect(await migrateSchema(db)).toEqual([19, 20])
      for (const [at, sort] of sorts.entries()) {
        const order = keyedOrderOf(sort)!
        for (const offset of [0, 13, 30, 37])
          for (const from of [0, Infinity]) expect(await keyedOrderIds(db, order, { sort }, 5, offset, from), `${sort.column} ${sort.dir} at ${offset}`).toEqual(before[at].slice(offset, offset + 5))
        const plan = (await db.query(`EXPLAIN QUERY PLAN SELECT k.person_id FROM person_date_keys k ORDER BY (k.${sort.column}_key IS NULL), k.${sort.column}_key ${sort.dir}, k.person_id`)).map((step) => String(step.detail))
        expect(plan.join('; ')).toMatch(new RegExp(`COVERING INDEX idx_person_date_keys_${sort.column}_order${sort.dir === 'desc' ? '_desc' : ''}\\b`))
      }
    } finally {
      await treeHost.close(db)
    }
  })
})

describe('person summaries', () => {
  it('come in the order asked, unknown ids left out and repeated ids repeated', async () => {
    const summaries = await getPersonSummaries(tree.db, ['d', 'a', 'x', 'd'])
    expect(summaries.map((s) => [s.id, s.displayName, s.birth])).toEqual([
      ['d', 'Anna 100%_Echt', { kind: 'exact', date: { year: 1820 } }],
      ['a', 'Jan de Vries', { kind: 'exact', date: { year: 1830 } }],
      ['d', 'Anna 100%_Echt', { kind: 'exact', date: { year: 1820 } }],
    ])
    expect(await getPersonSummaries(tree.db, [])).toEqual([])
  })
})

describe('the person detail', () => {
  it('gives the first fact of each vital group, counts every fact, and is null for an unknown person', async () => {
    await insertRows(tree.db, [
      ['sources', [{ id: 's1', title: 'Doopboek' }]],
      ['citations', [{ id: 'c1', source_id: 's1', target_type: 'fact', target_id: 'bd' }, { id: 'c2', source_id: 's1', target_type: 'name', target_id: 'nd2' }]],
      ['todos', [{ id: 't1', person_id: 'd', text: 'doopboek zoeken', priority: 1 }, { id: 't2', person_id: 'd', text: 'klaar', done: 1, priority: 5 }]],
    ])
    const detail = await getPersonDetail(tree.db, 'd')
    expect(detail?.vitals.birth).toMatchObject({ id: 'bd', date: { kind: 'exact', date: { year: 1820 } } })
    expect(detail?.vitals.death).toBeUndefined()
    expect(detail?.displayName).toBe('Anna 100%_Echt')
    expect(detail?.names.map((n) => n.id)).toEqual(['nd', 'nd2'])
    expect(detail?.todos.map((t) => t.id)).toEqual(['t1', 't2'])
    expect(detail?.counts).toEqual({ parents: 0, partners: 0, children: 0, facts: 2, sources: 2, media: 0, notes: 0 })
    expect((await getPersonDetail(tree.db, 'a'))?.vitals.birth?.placePath).toBe('Sneek')
    expect(await getPersonDetail(tree.db, 'nobody')).toBeNull()
  })

  it("reads citations through the person's own facts and names, never every citation of a kind", async () => {
    const asked: { sql: string; params: SqlValue[] }[] = []
    const db = { query: (sql: string, params: SqlValue[] = []) => (asked.push({ sql, params }), tree.db.query(sql, params)) } as typeof tree.db
    await getPersonDetail(db, 'd')
    const counts = asked.find(({ sql }) => sql.includes('FROM citations'))!
    const plan = await tree.db.query(`EXPLAIN QUERY PLAN ${counts.sql}`, counts.params)
    const citationSteps = plan.map((step) => String(step.detail)).filter((detail) => /\bc\b/.test(detail))
    expect(citationSteps).not.toHaveLength(0)
    for (const step of citationSteps) expect(step).toMatch(/target_id=\?/)
  })
})
