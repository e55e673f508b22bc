import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { insertStatement } from '@/tree/statements'
import { personRow } from '@/tree/testing/backendTrees'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { runPersonQuery } from './personQuery'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('runPersonQuery', () => {
  it("orders by the list name's surname, then given name, without regard to case, and stops at the limit", async () => {
    await tree.db.executeBatch([
      ...['p1', 'p2', 'p3', 'p4'].map((id) => insertStatement('persons', { ...personRow(id), sex: id === 'p4' ? 'M' : 'F' })),
      ...[
        ['n1', 'p1', 'Anna', 'visser', 1, 0],
        ['n2', 'p2', 'Sjoukje', 'Bakker', 0, 0],
        ['n3', 'p2', 'Aaltje', 'Zwart', 0, 1],
        ['n4', 'p3', 'antje', 'Visser', 0, 0],
        ['n5', 'p1', 'Anna', 'Abma', 0, 1],
      ].map(([id, person_id, given, surname, is_primary, sort_order]) =>
        insertStatement('names', { id, person_id, given, surname, is_primary, sort_order }),
      ),
    ])
    const women = { match: 'all' as const, conditions: [{ field: 'sex', op: 'eq', value: 'F' }] }
    expect(await runPersonQuery(tree.db, women)).toEqual(['p2', 'p1', 'p3'])
    expect(await runPersonQuery(tree.db, women, 2)).toEqual(['p2', 'p1'])
    expect(await runPersonQuery(tree.db, { match: 'any', conditions: [] })).toHaveLength(4)
    await expect(runPersonQuery(tree.db, null as never)).rejects.toThrow('person query cannot be run: not a query')
  })
})
