import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { ChangeLogRow } from '@/versions/changeLog'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import type { Row } from './sql'
import type { TreeDb } from './TreeDb'
import { touches } from './touches'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

function change(table: string, rowId: string, op: string, image: Row | null = null): ChangeLogRow {
  return {
    table_name: table,
    row_id: rowId,
    op,
    before_json: op === 'delete' ? JSON.stringify(image) : null,
    after_json: op === 'insert' ? JSON.stringify(image) : null,
  } as ChangeLogRow
}

/** The tree's reads, counted. */
function counting(db: TreeDb): { db: Pick<TreeDb, 'query'>; queries: () => number } {
  let queries = 0
  return {
    db: { query: (sql, params) => (queries++, db.query(sql, params)) },
    queries: () => queries,
  }
}

const fact = (i: number): Row => ({ id: `f${i}`, owner_type: 'person', owner_id: 'p1', type: 'RESI', place_id: 'pl1', sort_order: i })

describe('touches', () => {
  it('gives each change its row in change order: updates as stored now, inserts and deletes by their images', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }, { id: 'p2' }]],
      ['places', [{ id: 'pl1', name: 'Harns' }]],
      ['groups', [{ id: 'g1', name: 'Friezen' }]],
      ['group_members', [{ group_id: 'g1', person_id: 'p1' }]],
      ['not_duplicates', [{ person_a: 'p1', person_b: 'p2' }]],
      ['facts', [fact(1), fact(2)]],
    ])
    const stored = async (sql: string) => (await tree.db.query(sql))[0]
    const person1 = await stored("SELECT * FROM persons WHERE id = 'p1'")
    const fact2 = await stored("SELECT * FROM facts WHERE id = 'f2'")
    const membership = await stored('SELECT * FROM group_members')
    const pair = await stored('SELECT * FROM not_duplicates')
    const rows = [
      change('facts', 'f2', 'update'),
      change('persons', 'p1', 'update'),
      change('names', 'n1', 'insert', { id: 'n1', person_id: 'p1', given: 'Sjoukje' }),
      change('group_members', '["g1","p1"]', 'update'),
      change('facts', 'f2', 'update'),
      // Gone since: nothing to refresh.
      change('facts', 'f9', 'update'),
      change('not_duplicates', '["p1","p2"]', 'update'),
      change('facts', 'f3', 'delete', { id: 'f3', owner_type: 'person', owner_id: 'p2' }),
    ]
    expect(await touches(tree.db, rows)).toEqual([
      { table: 'facts', row: fact2 },
      { table: 'persons', row: person1 },
      { table: 'names', row: { id: 'n1', person_id: 'p1', given: 'Sjoukje' } },
      { table: 'group_members', row: membership },
      { table: 'facts', row: fact2 },
      { table: 'not_duplicates', row: pair },
      { table: 'facts', row: { id: 'f3', owner_type: 'person', owner_id: 'p2' } },
    ])
  })

  it('reads the updated rows a part at a time, one query per table and part however many rows there are', async () => {
    const count = 1_200
    const facts = Array.from({ length: count }, (_, i) => fact(i))
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['places', [{ id: 'pl1', name: 'Harns' }]],
      ['facts', facts],
    ])
    const rows = [change('places', 'pl1', 'update'), ...facts.map((row) => change('facts', String(row.id), 'update'))]
    const reads = counting(tree.db)
    const touched = await touches(reads.db, rows)
    expect(touched.map(({ table, row }) => [table, row.id])).toEqual(rows.map((row) => [row.table_name, row.row_id]))
    // One for the place, three parts of the facts.
    expect(reads.queries()).toBe(4)
  })
})
