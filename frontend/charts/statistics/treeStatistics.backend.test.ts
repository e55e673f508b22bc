import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { treeStatistics } from './treeStatistics'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

let factCount = 0
const fact = (owner: string, type: string, date1: string | null, more: Row = {}): Row => ({
  id: `f${++factCount}`,
  owner_type: 'person',
  owner_id: owner,
  type,
  date_kind: date1 === null ? 'none' : 'exact',
  date1,
  ...more,
})
const link = (child: string, parent: string): Row => ({ id: `${child}-${parent}`, child_id: child, parent_id: parent })

describe('the figures of a tree', () => {
  it('count persons by sex, facts, cited facts and the most cited sources', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'a', sex: 'M' }, { id: 'b', sex: 'F' }, { id: 'c', sex: 'U' }, { id: 'd', sex: 'X' }, { id: 'e', sex: 'M' }]],
      ['sources', [{ id: 's1', title: 'Doop' }, { id: 's2', title: 'Akte' }, { id: 's3', title: 'Zonder' }, { id: 's4', title: 'Bidprentje' }]],
      ['facts', [fact('a', 'BIRT', null), fact('b', 'BIRT', null), fact('c', 'OCCU', null), { ...fact('r', 'MARR', null), owner_type: 'relationship' }]],
      [
        'citations',
        [
          { id: 'c1', source_id: 's1', target_type: 'fact', target_id: 'f1' },
          { id: 'c2', source_id: 's2', target_type: 'fact', target_id: 'f1' },
          { id: 'c3', source_id: 's1', target_type: 'fact', target_id: 'f4' },
          { id: 'c4', source_id: 's4', target_type: 'person', target_id: 'a' },
        ],
      ],
    ])
    const statistics = await treeStatistics(tree.db)
    expect([statistics.persons, statistics.sex]).toEqual([5, { M: 2, F: 1, U: 2 }])
    expect(statistics.sources).toEqual({
      total: 4,
      facts: 4,
      citedFacts: 2,
      top: [
        { title: 'Doop', citations: 2 },
        { title: 'Akte', citations: 1 },
        { title: 'Bidprentje', citations: 1 },
      ],
    })
    // Persons but no dates: eleven empty age buckets and no periods.
    expect(statistics.ageAtDeath.map((bucket) => bucket.label)).toEqual(['0–9', '10–19', '20–29', '30–39', '40–49', '50–59', '60–69', '70–79', '80–89', '90–99', '100+'])
    expect(statistics.ageAtDeath.every((bucket) => bucket.values.M + bucket.values.F + bucket.values.U === 0)).toBe(true)
    expect(statistics.events).toEqual([])
    expect([statistics.generations, statistics.referenceId, statistics.ancestors, statistics.descendants]).toEqual([[], null, 0, 0])
  })

  it('bucket the age at death by the years of the first dated birth and death, whatever the kind of date', async () => {
    const lives: [string, string, Row[]][] = [
      ['ninety', 'F', [fact('ninety', 'BIRT', '1850', { date_kind: 'about' }), fact('ninety', 'DEAT', '1949-12-31')]],
      ['same', 'M', [fact('same', 'BIRT', '1850-01-01'), fact('same', 'DEAT', '1850-12-31')]],
      ['before', 'M', [fact('before', 'BIRT', '1850'), fact('before', 'DEAT', '1849')]],
      ['old', 'U', [fact('old', 'BIRT', '1800'), fact('old', 'DEAT', '1920', { date_kind: 'before' })]],
      ['nine', 'M', [fact('nine', 'BIRT', '1850', { date_kind: 'between', date2: '1860' }), fact('nine', 'DEAT', '1859')]],
      ['ten', 'M', [fact('ten', 'BIRT', '1850'), fact('ten', 'DEAT', '1860')]],
      ['twice', 'F', [fact('twice', 'BIRT', '1900'), fact('twice', 'DEAT', null, { sort_order: 0 }), fact('twice', 'DEAT', '1930', { sort_order: 1 }), fact('twice', 'DEAT', '1990', { sort_order: 2 })]],
      ['text', 'F', [fact('text', 'BIRT', 'ca-1900'), fact('text', 'DEAT', '1950')]],
      ['unborn', 'F', [fact('unborn', 'DEAT', '1950')]],
    ]
    await insertRows(tree.db, [
      ['persons', lives.map(([id, sex]) => ({ id, sex }))],
      ['facts', lives.flatMap(([, , facts]) => facts)],
    ])
    const buckets = Object.fromEntries((await treeStatistics(tree.db)).ageAtDeath.map((bucket) => [bucket.label, bucket.values]))
    expect(buckets).toMatchObject({
      '0–9': { M: 2, F: 0, U: 0 },
      '10–19': { M: 1, F: 0, U: 0 },
      '30–39': { M: 0, F: 1, U: 0 },
      '90–99': { M: 0, F: 1, U: 0 },
      '100+': { M: 0, F: 0, U: 1 },
    })
    const total = Object.values(buckets).reduce((sum, values) => sum + values.M + values.F + values.U, 0)
    expect(total).toBe(6)
  })

  it('count births, marriages and deaths per 25 years of whatever owner', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'a' }, { id: 'b' }]],
      [
        'facts',
        [
          fact('a', 'BIRT', '1874-12-31'),
          fact('b', 'BIRT', '1875-01-01'),
          fact('a', 'DEAT', '1899'),
          { ...fact('r', 'MARR', '1870-05-01'), owner_type: 'relationship' },
          fact('b', 'OCCU', '1880'),
          fact('b', 'DEAT', 'zomer'),
        ],
      ],
    ])
    expect((await treeStatistics(tree.db)).events).toEqual([
      { label: '1850–1874', values: { births: 1, marriages: 1, deaths: 0 } },
      { label: '1875–1899', values: { births: 1, marriages: 0, deaths: 1 } },
    ])
  })

  it("count the reference person's ancestors per generation, a shared one twice there but once among the ancestors", async () => {
    // Cousins who married: their child has one pair of great-grandparents twice.
    const persons = ['me', 'dad', 'mum', 'gf1', 'gm1', 'gf2', 'gm2', 'ggf', 'ggm', 'kid', 'grandkid']
    await insertRows(tree.db, [
      ['persons', persons.map((id) => ({ id, sex: /^(dad|gf|ggf)/.test(id) ? 'M' : 'F' }))],
      [
        'parent_child',
        [
          link('me', 'dad'),
          link('me', 'mum'),
          link('dad', 'gf1'),
          link('dad', 'gm1'),
          link('mum', 'gf2'),
          link('mum', 'gm2'),
          link('gf1', 'ggf'),
          link('gf1', 'ggm'),
          link('gm2', 'ggf'),
          link('gm2', 'ggm'),
          link('kid', 'me'),
          link('grandkid', 'kid'),
        ],
      ],
    ])
    await tree.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('reference_person_id', 'dad')", params: [] }])
    expect(await treeStatistics(tree.db, 'me')).toMatchObject({
      referenceId: 'me',
      generations: [
        { generation: 0, found: 1, possible: 1 },
        { generation: 1, found: 2, possible: 2 },
        { generation: 2, found: 4, possible: 4 },
        { generation: 3, found: 4, possible: 8 },
      ],
      ancestors: 8,
      descendants: 2,
    })
    // Without one given, the tree's own reference person.
    expect(await treeStatistics(tree.db)).toMatchObject({
      referenceId: 'dad',
      generations: [
        { generation: 0, found: 1, possible: 1 },
        { generation: 1, found: 2, possible: 2 },
        { generation: 2, found: 2, possible: 4 },
      ],
      ancestors: 4,
      descendants: 3,
    })
  })
})
