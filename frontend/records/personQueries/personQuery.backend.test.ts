import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertStatement } from '@/tree/statements'
import type { Row, SqlValue } from '@/tree/sql'
import { timestampColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { countQuery, everyPerson, runPersonQuery, runQuery, type PersonQuery, type PersonQueryCondition } from './personQuery'
import { InvalidQueryError } from './validateQuery'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const now = '2026-01-01T00:00:00.000Z'

function row(table: string, values: Row) {
  const { created, updated } = timestampColumns(table)
  return insertStatement(table, { ...(created ? { created_at: now } : {}), ...(updated ? { updated_at: now } : {}), ...values })
}

const person = (id: string, sex: string, living: number | null) => row('persons', { id, sex, living })
const name = (id: string, personId: string, given: string, surname: string, more: Row = {}) =>
  row('names', { id, person_id: personId, given, surname, is_primary: 1, ...more })
const fact = (id: string, ownerType: string, ownerId: string, type: string, date1: string | null, more: Row = {}) =>
  row('facts', { id, owner_type: ownerType, owner_id: ownerId, type, date1, ...more })

/**
 * Jan van Dijk (a) and Sjoukje Visser (d) married in 1875 with Klaas (e) as child, who has
 * a partner without a name (g) and a son Dirk (f). Piet (b) has "van Dijk" as one surname
 * and a partnership without a partner; Anna (c) has Dijk as her second surname. Leeuwarden
 * lies in Friesland; only a was born there, d's only place is the marriage place.
 */
async function family(db: TreeDb) {
  await db.executeBatch([
    person('a', 'M', 1),
    person('b', 'M', 0),
    person('c', 'F', null),
    person('d', 'F', 0),
    person('e', 'M', 1),
    person('f', 'M', 1),
    person('g', 'U', null),
    name('na', 'a', 'Jan', 'Dijk', { prefix: 'van' }),
    name('nb', 'b', 'Piet', 'van Dijk'),
    name('nc', 'c', 'Anna', 'Bakker'),
    name('nc2', 'c', 'Anna', 'Dijk', { is_primary: 0, sort_order: 1 }),
    name('nd', 'd', 'Sjoukje', 'Visser'),
    name('ne', 'e', 'Klaas', 'Visser'),
    name('nf', 'f', 'Dirk', 'Visser'),
    row('places', { id: 'fr', name: 'Friesland' }),
    row('places', { id: 'lw', name: 'Leeuwarden', parent_id: 'fr' }),
    fact('fa1', 'person', 'a', 'BIRT', '1850-12-31', { place_id: 'lw' }),
    fact('fa2', 'person', 'a', 'OCCU', null, { description: 'Boerenknecht' }),
    fact('fb1', 'person', 'b', 'BIRT', '1700-01-01'),
    fact('fb2', 'person', 'b', 'BIRT', '1820'),
    fact('fb3', 'person', 'b', 'DEAT', '1890-03'),
    fact('fc1', 'person', 'c', 'BAPM', '1820-05-01'),
    fact('fe1', 'person', 'e', 'BIRT', '1876'),
    row('relationships', { id: 'r1', person1_id: 'a', person2_id: 'd' }),
    row('relationships', { id: 'r2', person1_id: 'g', person2_id: 'e' }),
    row('relationships', { id: 'r3', person1_id: 'b', person2_id: null }),
    fact('fr1', 'relationship', 'r1', 'MARR', '1875-06-01', { place_id: 'fr' }),
    row('parent_child', { id: 'l1', parent_id: 'a', child_id: 'e' }),
    row('parent_child', { id: 'l2', parent_id: 'd', child_id: 'e' }),
    row('parent_child', { id: 'l3', parent_id: 'e', child_id: 'f' }),
    row('religions', { id: 'rel', name: 'Doopsgezind' }),
    row('person_religions', { id: 'pr', person_id: 'a', religion_id: 'rel' }),
    row('sources', { id: 's', title: 'DTB' }),
    row('citations', { id: 'ci', source_id: 's', target_type: 'fact', target_id: 'fe1' }),
  ])
}

const all = (...conditions: PersonQueryCondition[]): PersonQuery => ({ match: 'all', conditions })
const sorted = async (query: PersonQuery) => (await runQuery(tree.db, query)).sort()

/** The SQL the tree is asked to run, in order. */
function recordedQueries(db: TreeDb) {
  const sql: string[] = []
  const recording: Pick<TreeDb, 'query'> = {
    query: <T extends Row>(text: string, params?: SqlValue[]) => {
      sql.push(text)
      return db.query<T>(text, params)
    },
  }
  return { db: recording, sql }
}

describe('runQuery', () => {
  beforeEach(() => family(tree.db))

  it.each<[string, PersonQuery, string[]]>([
    ['surname van Dijk, with or without the prefix apart', all({ field: 'surname', op: 'eq', value: 'VAN DIJK' }), ['a', 'b']],
    ['surname not Dijk on any name row; no name at all counts as not', all({ field: 'surname', op: 'ne', value: 'dijk' }), ['b', 'd', 'e', 'f', 'g']],
    ['given name starting with an', all({ field: 'given', op: 'startsWith', value: 'an' }), ['c']],
    ['a percent sign only as itself', all({ field: 'given', op: 'contains', value: '%' }), []],
    ['a quote only as itself', all({ field: 'surname', op: 'eq', value: "x' OR 1=1 --" }), []],
    ['sex not M', all({ field: 'sex', op: 'ne', value: 'M' }), ['c', 'd', 'g']],
    ['a birth year in range, on the last day or in a second birth', all({ field: 'birthYear', op: 'between', value: [1800, 1850] }), ['a', 'b']],
    ['a death year', all({ field: 'deathYear', op: 'gt', value: 1880 }), ['b']],
    ['a place below Friesland, not a marriage place', all({ field: 'place', op: 'contains', value: 'friesland' }), ['a']],
    ['an occupation', all({ field: 'occupation', op: 'contains', value: 'knecht' }), ['a']],
    ['an occupation starting so', all({ field: 'occupation', op: 'startsWith', value: 'knecht' }), []],
    ['a religion', all({ field: 'religion', op: 'eq', value: 'doopsgezind' }), ['a']],
    ['a partnership, also one without a second partner', all({ field: 'hasPartner', op: 'is', value: true }), ['a', 'b', 'd', 'e', 'g']],
    ['no partnership at all', all({ field: 'hasPartner', op: 'is', value: false }), ['c', 'f']],
    ['no parents', all({ field: 'hasParents', op: 'is', value: false }), ['a', 'b', 'c', 'd', 'g']],
    ['children', all({ field: 'hasChildren', op: 'is', value: true }), ['a', 'd', 'e']],
    ['a source on one of their facts', all({ field: 'hasSource', op: 'is', value: true }), ['e']],
    ['not living: 0 only, not unrecorded', all({ field: 'living', op: 'is', value: false }), ['b', 'd']],
    ['age at marriage', all({ field: 'ageAtMarriage', op: 'eq', value: 25 }), ['a']],
    ['descendants one generation deep, with the partners of all', all({ field: 'descendantOf', op: 'is', value: 'a', generations: 1 }), ['a', 'd', 'e', 'g']],
    ['ancestors two generations up', all({ field: 'ancestorOf', op: 'is', value: 'f', generations: 2 }), ['a', 'd', 'e', 'f']],
    ['ancestors one generation up', all({ field: 'ancestorOf', op: 'is', value: 'f', generations: 1 }), ['e', 'f']],
    [
      'any of two conditions',
      { match: 'any', conditions: [{ field: 'sex', op: 'eq', value: 'F' }, { field: 'given', op: 'eq', value: 'jan' }] },
      ['a', 'c', 'd'],
    ],
    [
      'all of two conditions',
      all({ field: 'sex', op: 'eq', value: 'M' }, { field: 'living', op: 'is', value: true }),
      ['a', 'e', 'f'],
    ],
    ['a blank text from the builder: everyone with a name row', all({ field: 'surname', op: 'contains', value: '' }), ['a', 'b', 'c', 'd', 'e', 'f']],
  ])('finds %s', async (_, query, expected) => {
    expect(await sorted(query)).toEqual(expected)
  })

  it('gives everyone without conditions, nameless first, then by lower-case surname and given name, up to the limit', async () => {
    expect(await runQuery(tree.db, { match: 'all', conditions: [] })).toEqual(['g', 'c', 'a', 'b', 'f', 'e', 'd'])
    expect(await runPersonQuery(tree.db, { match: 'any', conditions: [] }, 3)).toEqual(['g', 'c', 'a'])
  })

  it.each([
    ['a limit of 3', 3, ['g', 'c', 'a'], 3],
    ['no limit', everyPerson, ['g', 'c', 'a', 'b', 'f', 'e', 'd'], 7],
  ])('gives and counts the persons of a query with %s', async (_case, limit, ids, count) => {
    const everyone: PersonQuery = { match: 'all', conditions: [] }
    expect(await runQuery(tree.db, everyone, limit)).toEqual(ids)
    expect(await countQuery(tree.db, everyone, limit)).toBe(count)
  })

  it('follows query groups three levels deep, then takes the member rows', async () => {
    await tree.db.executeBatch([
      row('groups', { id: 'women', name: 'Vrouwen', kind: 'query', query_json: JSON.stringify(all({ field: 'sex', op: 'eq', value: 'F' })) }),
      row('groups', { id: 'chosen', name: 'Gekozen', kind: 'manual' }),
      row('group_members', { group_id: 'chosen', person_id: 'b' }),
      row('groups', {
        id: 'self',
        name: 'Zichzelf',
        kind: 'query',
        query_json: JSON.stringify({ match: 'any', conditions: [{ field: 'inGroup', op: 'is', value: 'self' }, { field: 'given', op: 'eq', value: 'dirk' }] }),
      }),
      row('group_members', { group_id: 'self', person_id: 'a' }),
    ])
    expect(await sorted(all({ field: 'inGroup', op: 'is', value: 'women' }))).toEqual(['c', 'd'])
    expect(await sorted(all({ field: 'inGroup', op: 'is', value: 'chosen' }))).toEqual(['b'])
    expect(await sorted(all({ field: 'inGroup', op: 'is', value: 'missing' }))).toEqual([])
    expect(await sorted(all({ field: 'inGroup', op: 'is', value: 'self' }))).toEqual(['a', 'f'])
  })

  it('refuses an unknown field or comparison before anything runs, never running a broader query', async () => {
    const recorded = recordedQueries(tree.db)
    for (const condition of [
      { field: 'sex = sex OR 1', op: 'eq', value: 'M' },
      { field: 'sex', op: 'contains', value: 'M' },
    ]) {
      await expect(runQuery(recorded.db, all({ field: 'sex', op: 'eq', value: 'F' }, condition))).rejects.toThrow(InvalidQueryError)
    }
    await expect(runQuery(recorded.db, all({ field: 'given', op: 'eq', value: 'x' }, { field: 'nick', op: 'eq', value: 'x' }))).rejects.toThrow(
      'invalid query: condition 2: unknown field "nick"',
    )
    await expect(runQuery(recorded.db, null as never)).rejects.toThrow('person query cannot be run: not a query')
    expect(recorded.sql).toEqual([])
  })

  it('refuses a query naming a query group whose stored query is broken', async () => {
    await tree.db.executeBatch([
      row('groups', { id: 'broken', name: 'Kapot', kind: 'query', query_json: JSON.stringify(all({ field: 'hair', op: 'eq', value: 'red' })) }),
    ])
    await expect(runQuery(tree.db, { match: 'any', conditions: [{ field: 'inGroup', op: 'is', value: 'broken' }] })).rejects.toThrow(
      'invalid query: group "Kapot": condition 1: unknown field "hair"',
    )
  })
})
