import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { protectedPersonIds } from '@/records/privacy'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { countHiddenMapPersons, loadMapPlaces, loadPlaceEvents, startMapPlaces } from './mapPlaces'
import { insertMixedMapTree } from '../testing/mixedMapTree'
import { dominantCategory } from './categories'
import type { MapFilter } from './mapFilter'
import { placedPersonsQuery, placeTypeGroupsQueries } from './factReads'
import { partCondition, placePartBounds } from './readParts'
import { mapScopeQuery, scopePersonIds } from './scopeQuery'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

// living 1 is protected by the living rule; living 0 without a death year is not.
const person = (id: string, living = 0, privacy = 'auto'): Row => ({ id, living, privacy })
const name = (personId: string, given: string, primary = 1, order = 0): Row => ({ id: `n-${personId}-${order}`, person_id: personId, given, is_primary: primary, sort_order: order })
const fact = (id: string, owner: string, type: string, placeId: string | null, date1: string | null = null, ownerType = 'person'): Row => ({
  id,
  owner_type: ownerType,
  owner_id: owner,
  type,
  place_id: placeId,
  date1,
})
const place = (id: string, name: string, lat: number | null = 53, lon: number | null = 6, type: string | null = null): Row => ({ id, name, latitude: lat, longitude: lon, type })

async function scene(): Promise<void> {
  await insertRows(tree.db, [
    ['persons', [person('jan'), person('griet'), person('kind', 1), person('piet')]],
    ['names', [name('jan', 'Jan'), name('griet', 'Griet', 0, 1), name('griet', 'Margaretha', 1, 2), name('kind', 'Kind'), name('piet', 'Piet')]],
    ['places', [place('dokkum', 'Dokkum', 53.33, 6.0), place('sneek', 'Sneek', 53.03, 5.66, 'cemetery'), place('ergens', 'Ergens', null, null)]],
    ['relationships', [{ id: 'r1', person1_id: 'jan', person2_id: 'griet' }, { id: 'r2', person1_id: 'piet', person2_id: 'kind' }]],
    [
      'facts',
      [
        fact('b-jan', 'jan', 'BIRT', 'dokkum', '1850-03-01'),
        fact('b-griet', 'griet', 'BIRT', 'dokkum', '1852'),
        fact('m1', 'r1', 'MARR', 'sneek', '1875', 'relationship'),
        fact('m2', 'r2', 'MARR', 'dokkum', '1990', 'relationship'),
        fact('b-kind', 'kind', 'BIRT', 'sneek', '1960'),
        fact('d-jan', 'jan', 'DEAT', 'sneek', null),
        fact('r-piet', 'piet', 'RESI', 'ergens', '1900'),
        fact('o-piet', 'piet', 'OCCU', null, '1900'),
      ],
    ],
  ])
}

describe('the places of the map', () => {
  it('keeps every placed fact but those of protected persons, and all of them once the living rule is off', async () => {
    await scene()
    const shown = await loadMapPlaces(tree.db)
    expect(shown.places.map((p) => [p.name, p.total, p.persons, p.byType])).toEqual([
      ['Dokkum', 2, 2, { BIRT: 2 }],
      ['Sneek', 2, 2, { DEAT: 1, MARR: 1 }],
    ])
    // A marriage with a protected partner is gone for both; a fact without a place never counts.
    expect(shown.missing).toEqual([{ id: 'ergens', name: 'Ergens', total: 1 }])
    expect(shown.types).toEqual(['BIRT', 'DEAT', 'MARR', 'RESI'])
    expect(shown.persons.map((p) => [p.id, p.name, p.total])).toEqual([
      ['jan', 'Jan', 3],
      ['griet', 'Margaretha', 2],
      ['piet', 'Piet', 1],
    ])

    const all = await loadMapPlaces(tree.db, { hideLiving: false })
    const dokkum = all.places.find((p) => p.id === 'dokkum')!
    expect([dokkum.total, dokkum.persons, dokkum.firstYear, dokkum.lastYear]).toEqual([3, 4, 1850, 1990])
    expect(all.personCount).toBe(4)
    // Piet loses his marriage, the kind everything: both counted as left out.
    expect(await countHiddenMapPersons(tree.db)).toBe(2)
    expect(await countHiddenMapPersons(tree.db, { scope: { kind: 'person', id: 'jan' } })).toBe(0)
  })

  it('narrows by years and types; a fact without a year fails any year bound', async () => {
    await scene()
    const years = await loadMapPlaces(tree.db, { fromYear: 1851, toYear: 1875, hideLiving: false })
    expect(years.places.map((p) => [p.name, p.byType])).toEqual([
      ['Dokkum', { BIRT: 1 }],
      ['Sneek', { MARR: 1 }],
    ])
    expect((await loadMapPlaces(tree.db, { fromYear: 1850, toYear: 1850 })).places.map((p) => p.byType)).toEqual([{ BIRT: 1 }])
    const deaths = await loadMapPlaces(tree.db, { types: ['DEAT'] })
    expect(deaths.places.map((p) => [p.name, p.category, p.placeType, p.firstYear])).toEqual([['Sneek', 'death', 'cemetery', null]])
    expect(deaths.types).toContain('BIRT')
  })

  it('keeps switched-off persons in the person list but not on the map', async () => {
    await scene()
    const shown = await loadMapPlaces(tree.db, { excludePersons: ['jan'] })
    expect(shown.persons.map((p) => p.id)).toContain('jan')
    expect(shown.places.find((p) => p.id === 'dokkum')!.byType).toEqual({ BIRT: 1 })
  })

  it('gives the dominant category with ties to the earlier one, and orders equal totals by name', async () => {
    await insertRows(tree.db, [
      ['persons', [person('a')]],
      ['places', [place('tie', 'Zwolle'), place('resi', 'Assen')]],
      ['facts', [...['1', '2', '3'].flatMap((n) => [fact(`b${n}`, 'a', 'BIRT', 'tie'), fact(`d${n}`, 'a', 'DEAT', 'tie')]), ...[1, 2, 3, 4, 5, 6].map((n) => fact(`r${n}`, 'a', 'RESI', 'resi'))]],
    ])
    const { places } = await loadMapPlaces(tree.db)
    expect(places.map((p) => [p.name, p.category])).toEqual([
      ['Assen', 'other'],
      ['Zwolle', 'birth'],
    ])
  })

  it('names the listed persons by their primary name, none without a name, shielded persons marked', async () => {
    await scene()
    await insertRows(tree.db, [
      ['persons', [person('naamloos')]],
      ['facts', [fact('b-naamloos', 'naamloos', 'BIRT', 'dokkum', '1900')]],
    ])
    await tree.db.executeBatch([{ sql: "UPDATE persons SET privacy = 'shielded' WHERE id = 'griet'" }])
    const { persons } = await loadMapPlaces(tree.db, { hideLiving: false })
    expect(persons).toEqual([
      { id: 'jan', name: 'Jan', total: 3 },
      { id: 'griet', name: 'Margaretha', total: 2, shielded: true },
      { id: 'kind', name: 'Kind', total: 2 },
      { id: 'piet', name: 'Piet', total: 2 },
      { id: 'naamloos', name: '', total: 1 },
    ])
  })

  it('lists the events of one place in year order, a marriage once per partner, shielded persons marked', async () => {
    await scene()
    await tree.db.executeBatch([{ sql: "UPDATE persons SET privacy = 'shielded' WHERE id = 'griet'" }])
    const events = await loadPlaceEvents(tree.db, 'sneek', { hideLiving: false })
    expect(events.map((e) => e.factId)).toEqual(['m1', 'm1', 'b-kind', 'd-jan'])
    expect(events.map((e) => [e.factId, e.personId, e.year, e.personName, e.shielded ?? false])).toEqual(
      expect.arrayContaining([
        ['m1', 'griet', 1875, 'Margaretha', true],
        ['m1', 'jan', 1875, 'Jan', false],
        ['d-jan', 'jan', null, 'Jan', false],
      ]),
    )
  })
})

describe('the scope of the map', () => {
  async function family(): Promise<void> {
    await insertRows(tree.db, [
      ['persons', ['kid', 'pa', 'ma', 'opa', 'loop'].map((id) => person(id))],
      [
        'parent_child',
        [
          ['kid', 'pa'],
          ['kid', 'ma'],
          ['pa', 'opa'],
          ['opa', 'loop'],
          ['loop', 'pa'],
        ].map(([child, parent]) => ({ id: `${child}-${parent}`, child_id: child, parent_id: parent })),
      ],
      ['groups', [{ id: 'empty', name: 'Leeg' }]],
    ])
  }

  it.each([
    [{ kind: 'all' as const }, null],
    [{ kind: 'person' as const, id: 'kid' }, ['kid']],
    [{ kind: 'ancestors' as const, id: 'kid', generations: 0 }, ['kid']],
    [{ kind: 'ancestors' as const, id: 'kid', generations: 1 }, ['kid', 'ma', 'pa']],
    [{ kind: 'ancestors' as const, id: 'kid' }, ['kid', 'loop', 'ma', 'opa', 'pa']],
    [{ kind: 'descendants' as const, id: 'opa' }, ['kid', 'loop', 'opa', 'pa']],
    [{ kind: 'group' as const, id: 'empty' }, []],
  ])('%o gives its persons, also through a loop', async (scope, expected) => {
    await family()
    const ids = await scopePersonIds(tree.db, scope)
    expect(ids === null ? null : [...ids].sort()).toEqual(expected)
  })

  it('shows nothing for an empty group', async () => {
    await scene()
    await insertRows(tree.db, [['groups', [{ id: 'empty', name: 'Leeg' }]]])
    const shown = await loadMapPlaces(tree.db, { scope: { kind: 'group', id: 'empty' } })
    expect([shown.places, shown.missing, shown.persons, shown.personCount]).toEqual([[], [], [], 0])
  })
})

async function keptRows(filter: MapFilter) {
  const scope = await mapScopeQuery(tree.db, filter, {})
  return tree.db.query<{ fid: string; place_id: string; type: string; pid: string; year: number | null }>(`${scope.sql}SELECT fid, place_id, type, pid, year FROM kept`, scope.params)
}

/** The persons of the list, with their facts, counted from every kept row but with nobody switched off. */
async function personsFromRows(filter: MapFilter) {
  const totals = new Map<string, number>()
  for (const row of await keptRows({ ...filter, excludePersons: null })) totals.set(row.pid, (totals.get(row.pid) ?? 0) + 1)
  return [...totals].sort(([a, n], [b, m]) => m - n || (a < b ? -1 : 1))
}

/** The places as the definitions give them, counted from every kept row. */
async function placesFromRows(filter: MapFilter) {
  const rows = await keptRows(filter)
  const counts = new Map<string, { facts: Set<string>; persons: Set<string>; byType: Map<string, Set<string>>; years: number[] }>()
  for (const row of rows) {
    const count = counts.get(row.place_id) ?? { facts: new Set<string>(), persons: new Set<string>(), byType: new Map<string, Set<string>>(), years: [] as number[] }
    counts.set(row.place_id, count)
    count.facts.add(row.fid)
    count.persons.add(row.pid)
    count.byType.set(row.type, (count.byType.get(row.type) ?? new Set()).add(row.fid))
    if (row.year !== null) count.years.push(row.year)
  }
  const places = await tree.db.query<{ id: string; name: string; type: string | null; latitude: number | null; longitude: number | null }>('SELECT * FROM places')
  const known = places.filter((place) => counts.has(place.id))
  const byType = (id: string) => Object.fromEntries([...counts.get(id)!.byType].map(([type, facts]) => [type, facts.size]))
  return {
    places: known
      .filter((place) => place.latitude !== null && place.longitude !== null)
      .map((place) => {
        const { facts, persons, years } = counts.get(place.id)!
        const firstYear = years.length > 0 ? Math.min(...years) : null
        const lastYear = years.length > 0 ? Math.max(...years) : null
        return { id: place.id, name: place.name, lat: place.latitude, lon: place.longitude, placeType: place.type, category: dominantCategory(byType(place.id)), total: facts.size, persons: persons.size, firstYear, lastYear, byType: byType(place.id) }
      }),
    missing: known.filter((place) => place.latitude === null || place.longitude === null).map((place) => ({ id: place.id, name: place.name, total: counts.get(place.id)!.facts.size })),
  }
}

describe('the places of the map on a generated tree', () => {
  const byId = (a: { id: string }, b: { id: string }) => (a.id < b.id ? -1 : 1)
  const collator = new Intl.Collator()

  it.each<[string, MapFilter]>([
    ['no filter', {}],
    ['the living rule off', { hideLiving: false }],
    ['years and types', { fromYear: 1780, toYear: 1900, types: ['BIRT', 'MARR', 'DEAT'] }],
    ['one person, and persons switched off', { scope: { kind: 'person', id: 'g4' }, excludePersons: ['g0', 'g1'] }],
    ['one partner switched off, or both', { excludePersons: ['g6', 'g8', 'g9', 'g90'], hideLiving: false }],
    ['a scope beside a partner switched off', { scope: { kind: 'ancestors', id: 'g90' }, excludePersons: ['g91'] }],
  ])('counts what every kept row gives, with %s', async (_, filter) => {
    await insertMixedMapTree(tree.db)
    // Shared facts of a couple with one partner, of a relationship without partners or that
    // is gone, and a fact of neither a person nor a relationship.
    await insertRows(tree.db, [
      ['relationships', [{ id: 'half', person1_id: null, person2_id: 'g90' }, { id: 'nobody', person1_id: null, person2_id: null }, { id: 'pair', person1_id: 'g90', person2_id: 'g91' }]],
      ['parent_child', [{ id: 'g90-g91', child_id: 'g90', parent_id: 'g91' }]],
      [
        'facts',
        [
          fact('half-m', 'half', 'MARR', 'q2', '1800', 'relationship'),
          fact('nobody-m', 'nobody', 'MARR', 'q2', '1801', 'relationship'),
          fact('gone-m', 'gone', 'MARR', 'q2', '1802', 'relationship'),
          fact('pair-m', 'pair', 'DIV', 'q4', '1803', 'relationship'),
          fact('family-e', 'g90', 'CENS', 'q2', '1804', 'family'),
        ],
      ],
    ])
    const loaded = await loadMapPlaces(tree.db, filter)
    const counted = await placesFromRows(filter)
    expect([...loaded.places].sort(byId)).toEqual(counted.places.sort(byId))
    expect([...loaded.missing].sort(byId)).toEqual(counted.missing.sort(byId))
    const persons = await personsFromRows(filter)
    expect(loaded.persons.map((person) => [person.id, person.total])).toEqual(persons)
    expect(loaded.personCount).toBe(persons.length)
    expect(loaded.places.length).toBeGreaterThan(filter.scope ? 0 : 10)
    for (const list of [loaded.places, loaded.missing])
      list.slice(1).forEach((place, i) => expect(place.total - list[i].total || collator.compare(list[i].name, place.name)).toBeLessThanOrEqual(0))
  })
})

describe('the place reads of the map', () => {
  const factSteps = (plan: string[]) => plan.filter((detail) => /\bf\b/.test(detail))
  const throughIndex = /^SEARCH f USING COVERING INDEX idx_facts_place_groups \(place_id>\?\)$/
  // A part between two cuts walks only its own stretch of the index.
  const throughRange = /^SEARCH f USING COVERING INDEX idx_facts_place_groups \(place_id>\? AND place_id<\?\)$/
  const planOf = async (sql: string, params: SqlValue[]) => (await tree.db.query(`EXPLAIN QUERY PLAN ${sql}`, params)).map((step) => String(step.detail))

  // Without the index, or through the scope again, a big tree's read goes through the table
  // and sorts every placed fact.
  it.each<[string, MapFilter]>([
    ['the whole tree', {}],
    ['persons switched off and the living rule off', { excludePersons: ['g1'], hideLiving: false }],
  ])('walk the place index, the groups by type in its order without a sort, for %s', async (_, filter) => {
    await insertMixedMapTree(tree.db)
    const bounds = await placePartBounds(tree.db, 3)
    expect(bounds).toHaveLength(2)
    const groups = await placeTypeGroupsQueries(tree.db, filter, {}, bounds)
    expect(groups).toHaveLength(3)
    const groupPlan = await planOf(groups[1].sql, groups[1].params)
    expect(factSteps(groupPlan)).toEqual([expect.stringMatching(throughRange)])
    expect(groupPlan.filter((detail) => /TEMP B-TREE/.test(detail))).toEqual([])
    const placed = await placedPersonsQuery(tree.db, filter, {}, 'byPlace')
    const range = partCondition('place_id', bounds, 1)
    const personPlan = await planOf(`${placed.sql}SELECT place_id, COUNT(DISTINCT pid) FROM placed WHERE ${range.sql} GROUP BY place_id`, [...placed.params, ...range.params])
    expect(factSteps(personPlan)).toEqual(Array(3).fill(expect.stringMatching(throughRange)))
  })
})

describe('the order of the place reads', () => {
  // The back end runs four reads of a tree side by side on its readers and a fifth on the
  // tree's own connection; a sixth read at once waits there behind one of them.
  it('asks the five long reads at once, once the cuts of the parts are in, and the short type read once one of them has ended', async () => {
    await insertMixedMapTree(tree.db)
    const options = { hidden: await protectedPersonIds(tree.db) }
    const expected = await loadMapPlaces(tree.db, {}, options)
    const asked: string[] = []
    let held: (() => void)[] | null = []
    const gated =
      <A extends unknown[], T>(read: (...args: A) => Promise<T>) =>
      (...args: A) => {
        // The short read of where the parts are cut goes through.
        if (String(args[0]).includes('FROM places ORDER BY id')) return read(...args)
        asked.push(String(args[0]))
        if (!held) return read(...args)
        const waiting = held
        return new Promise<T>((resolve, reject) => waiting.push(() => void read(...args).then(resolve, reject)))
      }
    const db = { query: gated(tree.db.query.bind(tree.db)), queryRows: gated(tree.db.queryRows.bind(tree.db)) } as Pick<TreeDb, 'query' | 'queryRows'>
    const load = loadMapPlaces(db, {}, options)
    await expect.poll(() => asked.length).toBe(5)
    await new Promise((resolve) => setTimeout(resolve, 50))
    expect(asked).toHaveLength(5)
    expect(asked.filter((sql) => sql.includes('DISTINCT type'))).toEqual([])
    const waiting = held
    held = null
    for (const release of waiting) release()
    expect(await load).toEqual(expected)
    expect(asked.filter((sql) => sql.includes('DISTINCT type'))).toHaveLength(1)
  })
})

describe('the places handed over apart from their person list', () => {
  it('are all asked by the task after `asked`, end while the person list is still read, and with it give what the whole load gives', async () => {
    await insertMixedMapTree(tree.db)
    const options = { hidden: await protectedPersonIds(tree.db) }
    const expected = await loadMapPlaces(tree.db, {}, options)
    let release: (() => void) | null = null
    const held = new Promise<void>((resolve) => (release = resolve))
    const asked: string[] = []
    const queryRows: TreeDb['queryRows'] = async (sql, params) => {
      if (!sql.includes('FROM places ORDER BY id')) asked.push(sql)
      if (sql.includes(' OVER ()')) await held
      return tree.db.queryRows(sql, params)
    }
    const db = { query: tree.db.query.bind(tree.db), queryRows } as Pick<TreeDb, 'query' | 'queryRows'>
    const read = startMapPlaces(db, {}, options)
    // The map's workspace switch waits for this: by the next task every long read is asked.
    await read.asked
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect(asked).toHaveLength(5)
    let personsCame = false
    void read.persons.then(() => (personsCame = true))
    const list = await read.list
    expect(personsCame).toBe(false)
    expect(list).toEqual({ places: expected.places, missing: expected.missing, types: expected.types })
    release!()
    expect(await read.persons).toEqual({ persons: expected.persons, personCount: expected.personCount })
    expect(expected.persons.length).toBeGreaterThan(0)
  })

  it('hands a failing read to whoever takes its half', async () => {
    const failing = async () => Promise.reject(new Error('no tree'))
    const read = startMapPlaces({ query: failing, queryRows: failing } as unknown as Pick<TreeDb, 'query' | 'queryRows'>, { hideLiving: false })
    await expect(read.list).rejects.toThrow('no tree')
    await expect(read.persons).rejects.toThrow('no tree')
  })
})
