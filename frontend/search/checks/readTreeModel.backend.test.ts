import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { measuringAnswers } from '@/tree/testing/backendTrees'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { patchModel } from './assembleModel'
import { buildCheckModel } from './buildCheckModel'
import { childLinks, parentLinks, relationshipsOf, type CheckFact, type CheckLink, type CheckModel, type CheckPerson, type CheckRelationship } from './checkModel'
import { readCircle, readPersonRows } from './checkRows'
import { julianDayOf } from './dateInterval'
import { Pacer } from '@/shell/lib/pacer'
import { readTreeModel } from './readTreeModel'
import { oneViolationPerRule, sceneTables } from './testing/oneViolationPerRule'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const now = new Date('2026-06-01T12:00:00Z')

// Names and facts whose order is decided late: by primacy and sort order for names,
// by creation and then id for facts of one sort order, rows written out of that order;
// and persons with ids the database orders otherwise than the page does, long ones
// and ones that begin with what the read puts before short ids, with links of such
// ids, one of them within a relationship.
const rareIds = ['\uE000a', '\u{1F600}b', '3f2b8c1e-9a4d-4e7b-8f1a-2c3d4e5f6a7b', '~~~~~~~~~~', '~~~~~~~~~~~~~~~~long']
const ordering = [
  ['persons', [{ id: 'Q1', sex: 'F' }, ...rareIds.map((id) => ({ id, sex: 'M' }))]],
  [
    'names',
    [
      ...rareIds.map((id) => ({ id: `${id}-n`, person_id: id, given: `Rare ${id}`, surname: 'Teken', is_primary: 1, sort_order: 0 })),
      { id: 'q1-n1', person_id: 'Q1', given: 'Bijnaam', surname: 'Anders', is_primary: 0, sort_order: 0 },
      { id: 'q1-n3', person_id: 'Q1', given: 'Laat', surname: 'Q1', is_primary: 1, sort_order: 1 },
      { id: 'q1-n2', person_id: 'Q1', given: 'Echt', surname: 'Q1', is_primary: 1, sort_order: 1 },
    ],
  ],
  ['relationships', [{ id: 'rare-r', person1_id: rareIds[1], person2_id: rareIds[2], type: 'marriage' }]],
  [
    'parent_child',
    [
      { id: '\uE000-l', child_id: rareIds[0], parent_id: rareIds[1], type: 'biological' },
      { id: '\u{1F600}-l', child_id: rareIds[0], parent_id: rareIds[2], type: 'biological', relationship_id: 'rare-r' },
      { id: '~~~-l', child_id: rareIds[3], parent_id: rareIds[0], type: 'adoptive' },
    ],
  ],
  [
    'facts',
    [
      { id: 'q1-f3', owner_type: 'person', owner_id: 'Q1', type: 'BIRT', date_kind: 'exact', date1: '1890-01-01', sort_order: 0, created_at: '2026-01-02T00:00:00.000Z' },
      { id: 'q1-f2', owner_type: 'person', owner_id: 'Q1', type: 'BIRT', date_kind: 'exact', date1: '1891-01-01', sort_order: 0, created_at: '2026-01-02T00:00:00.000Z' },
      { id: 'q1-f1', owner_type: 'person', owner_id: 'Q1', type: 'BIRT', date_kind: 'exact', date1: '1892-01-01', sort_order: 0, created_at: '2026-01-03T00:00:00.000Z' },
      { id: 'q1-f0', owner_type: 'person', owner_id: 'Q1', type: 'OCCU', date_kind: 'none', sort_order: 0 },
      ...rareIds.map((id, i) => ({ id: `${id}-f`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: `190${i}-01-01`, sort_order: 0 })),
    ],
  ],
] as const

/** A fact as plain fields: a whole-tree read holds facts in columns, and a person's lists apart, read through getters. */
const plainFact = ({ id, type, custom, date, hasCitation, participantIds }: CheckFact) => ({ id, type, custom, date, hasCitation, participantIds })

const plainLinks = (links: readonly CheckLink[]) => links.map(({ id, childId, parentId, type, relId }) => ({ id, childId, parentId, type, relId }))

/** Relationships with their facts as plain fields. */
const plainRels = (rels: readonly CheckRelationship[]) => rels.map((rel) => ({ ...rel, facts: rel.facts.map(plainFact) }))

/** A person with its facts and its relationships' facts as plain fields. */
const plainPerson = (person: CheckPerson | undefined) =>
  person && { ...person, facts: person.facts.map(plainFact), parentLinks: plainLinks(person.parentLinks), childLinks: plainLinks(person.childLinks), relationships: plainRels(person.relationships) }

/** Each person's facts, and the facts of each of its relationships. */
function factsOf(m: CheckModel, ids: readonly string[]) {
  return ids.map((id) => [m.persons.get(id)?.facts.map(plainFact) ?? [], relationshipsOf(m, id).map((rel) => rel.facts.map(plainFact))])
}

/** The ids of each person's facts, and of the facts of each of its relationships. */
function factIdsOf(m: CheckModel, ids: readonly string[]): [string[], string[][]][] {
  return ids.map((id) => [m.persons.get(id)?.facts.map((fact) => fact.id) ?? [], relationshipsOf(m, id).map((rel) => rel.facts.map((fact) => fact.id))])
}

describe('the whole tree read in parts', () => {
  it('is the same whatever the part size, and each person, link and relationship is as a one-person read gives it', async () => {
    await insertRows(tree.db, [...sceneTables(oneViolationPerRule()), ...ordering])
    const today = julianDayOf(now)
    const whole = await readTreeModel(tree.db, today, new Pacer())
    const ids = [...whole.persons.keys()]
    expect(ids).toEqual([...ids].sort())
    expect(whole.persons.get('Q1')).toMatchObject({ given: 'Echt', facts: [{ id: 'q1-f2' }, { id: 'q1-f3' }, { id: 'q1-f1' }], birth: { lo: expect.any(Number) } })
    for (const id of rareIds) expect(whole.persons.get(id)).toMatchObject({ given: `Rare ${id}`, facts: [{ id: `${id}-f` }], birth: { lo: expect.any(Number) } })
    // A person's links in the page's id order, which is not the database's.
    expect(plainLinks(parentLinks(whole, rareIds[0]))).toEqual([
      { id: '\u{1F600}-l', childId: rareIds[0], parentId: rareIds[2], type: 'biological', relId: 'rare-r' },
      { id: '\uE000-l', childId: rareIds[0], parentId: rareIds[1], type: 'biological', relId: null },
    ])

    const small = await readTreeModel(tree.db, today, new Pacer(), { persons: 2, others: 2 })
    expect([...small.persons.keys()]).toEqual(ids)
    expect(small).toEqual(whole)
    expect(ids.map((id) => plainPerson(small.persons.get(id)))).toEqual(ids.map((id) => plainPerson(whole.persons.get(id))))
    // A fact is read from its part's columns: the parts differ, what is read does not.
    expect(factsOf(small, ids)).toEqual(factsOf(whole, ids))
    expect(factIdsOf(whole, ['Q1'])).toEqual([[['q1-f2', 'q1-f3', 'q1-f1'], []]])

    for (const id of ids) {
      const one = await buildCheckModel(tree.db, now, id)
      expect(plainPerson(one.persons.get(id))).toEqual(plainPerson(whole.persons.get(id)))
      expect(factsOf(one, [id])).toEqual(factsOf(whole, [id]))
      expect(plainLinks(parentLinks(one, id))).toEqual(plainLinks(parentLinks(whole, id)))
      expect(plainLinks(childLinks(one, id))).toEqual(plainLinks(childLinks(whole, id)))
      expect(plainRels(relationshipsOf(one, id))).toEqual(plainRels(relationshipsOf(whole, id)))
    }
  })

  // The whole-tree model holds a person's list of one apart from longer ones, and its
  // facts in the part's columns: a recheck patches such persons and those beside them.
  it('patched after links and facts change, holds what a fresh read of the tree gives', async () => {
    await insertRows(tree.db, [...sceneTables(oneViolationPerRule()), ...ordering])
    const today = julianDayOf(now)
    const m = await readTreeModel(tree.db, today, new Pacer(), { persons: 2, others: 2 })
    const [child, parent, other, adopted] = rareIds
    await tree.db.executeBatch([{ sql: 'DELETE FROM parent_child WHERE id = ?', params: ['\uE000-l'] }])
    await insertRows(tree.db, [
      ['parent_child', [{ id: 'new-l', child_id: adopted, parent_id: parent, type: 'biological' }]],
      ['facts', [{ id: 'new-f', owner_type: 'person', owner_id: child, type: 'DEAT', date_kind: 'exact', date1: '1950-01-01', sort_order: 1 }]],
    ])
    const touched = [child, adopted]
    const { links, rels } = await readCircle(tree.db, touched)
    const rows = await readPersonRows(tree.db, touched, rels.map(([id]) => id))
    await patchModel(m, new Set(touched), { ...rows, links, rels, exceptions: [] })
    const fresh = await readTreeModel(tree.db, today, new Pacer())
    const ids = [...fresh.persons.keys()]
    expect([...m.persons.keys()]).toEqual(ids)
    expect(ids.map((id) => plainPerson(m.persons.get(id)))).toEqual(ids.map((id) => plainPerson(fresh.persons.get(id))))
    expect(plainLinks(childLinks(m, parent)).map((link) => link.id)).toEqual(['new-l'])
    expect(plainLinks(parentLinks(m, child)).map((link) => link.id)).toEqual(['\u{1F600}-l'])
    expect(plainLinks(childLinks(m, other)).map((link) => link.id)).toEqual(['\u{1F600}-l'])
  })

  // A person's relationships go by sort order, then by id in the page's order: taken
  // as the database gives them, put in order when a rare character puts their ids out
  // of it. Each sort order on both sides of the others, and ids read across parts.
  it.each([
    { ids: 'in the database order', rare: [] as string[] },
    { ids: 'the database orders otherwise', rare: ['\uE000-r', '\u{1F600}-r'] },
  ])('puts a person’s relationships in their order, ids $ids', async ({ rare }) => {
    const rels = [
      ['q1-r2', 0],
      ['q1-r5', 2],
      ['q1-r1', 1],
      ['q1-r4', 0],
      ['q1-r3', 1],
      ['q1-r6', -1],
      ...rare.map((id) => [id, 1] as const),
    ] as const
    await insertRows(tree.db, [
      ['persons', [{ id: 'Q1', sex: 'F' }]],
      ['relationships', rels.map(([id, sort_order]) => ({ id, person1_id: 'Q1', person2_id: null, type: 'marriage', sort_order }))],
    ])
    const order = ['q1-r6', 'q1-r2', 'q1-r4', 'q1-r1', 'q1-r3', ...[...rare].sort(), 'q1-r5']
    for (const sizes of [undefined, { persons: 2, others: 2 }]) {
      const m = await readTreeModel(tree.db, julianDayOf(now), new Pacer(), sizes)
      expect(relationshipsOf(m, 'Q1').map((rel) => rel.id)).toEqual(order)
    }
    const one = await buildCheckModel(tree.db, now, 'Q1')
    expect(relationshipsOf(one, 'Q1').map((rel) => rel.id)).toEqual(order)
  })

  // A last part that is full needs one more read to show it was the last; one short of full does not.
  // A part's names come with its persons, and its facts go out beside them. Parts go out
  // ahead, so their answers may come back in another order.
  it.each([
    { persons: 4, personParts: [0, 2, 2] },
    { persons: 5, personParts: [1, 2, 2] },
  ])('reads $persons persons in parts of two with no read past the end', async ({ persons, personParts }) => {
    const ids = Array.from({ length: persons }, (_, i) => `P${i}`)
    await insertRows(tree.db, [
      ['persons', ids.map((id) => ({ id, sex: 'M' }))],
      ['names', ids.map((id) => ({ id: `${id}-n`, person_id: id, given: id, is_primary: 1, sort_order: 0 }))],
      ['facts', ids.map((id) => ({ id: `${id}-f`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: '1900-01-01' }))],
    ])
    const counted = measuringAnswers(tree.db)
    const m = await readTreeModel(counted.db, julianDayOf(now), new Pacer(), { persons: 2, others: 2 })
    const answers = (from: string) => counted.answers.filter(({ sql }) => sql.includes(from)).map((answer) => answer.rows).sort()
    expect(answers('FROM persons p ')).toEqual(personParts)
    expect(answers("FROM facts WHERE owner_type = 'person'")).toEqual(personParts)
    expect(answers('FROM names WHERE person_id >')).toEqual([])
    expect([...m.persons.values()].map((person) => [person.given, person.facts.map((fact) => fact.id)])).toEqual(ids.map((id) => [id, [`${id}-f`]]))
  })

  // Later parts are on their way while one is taken in: a failed read among them fails the whole read.
  it.each([
    { read: 'persons', sql: 'FROM persons p ' },
    { read: 'facts', sql: "FROM facts WHERE owner_type = 'person'" },
  ])('fails when a later read of $read fails', async ({ sql }) => {
    const ids = Array.from({ length: 7 }, (_, i) => `P${i}`)
    await insertRows(tree.db, [['persons', ids.map((id) => ({ id, sex: 'M' }))]])
    const failing: typeof tree.db = Object.create(tree.db)
    failing.queryRows = (text, params = [], options) => (text.includes(sql) && params[0] === 'P3' ? Promise.reject(new Error('read failed')) : tree.db.queryRows(text, params, options))
    await expect(readTreeModel(failing, julianDayOf(now), new Pacer(), { persons: 2, others: 2 })).rejects.toThrow('read failed')
  })

  it('reads the citations and the participants a part at a time: no answer of theirs holds more rows than a part', async () => {
    const scene = sceneTables(oneViolationPerRule())
    await insertRows(tree.db, scene)
    const counted = measuringAnswers(tree.db)
    await readTreeModel(counted.db, julianDayOf(now), new Pacer(), { persons: 2, others: 1 })
    const rowsOf = (table: string) => scene.find(([name]) => name === table)![1].length
    for (const table of ['citations', 'fact_participants']) {
      const answers = counted.answers.filter(({ sql }) => sql.includes(`FROM ${table} `)).map((answer) => answer.rows)
      expect(rowsOf(table), table).toBeGreaterThan(1)
      expect(Math.max(...answers), table).toBeLessThanOrEqual(1)
      expect(answers.reduce((sum, rows) => sum + rows, 0), table).toBe(rowsOf(table))
    }
  })
})
