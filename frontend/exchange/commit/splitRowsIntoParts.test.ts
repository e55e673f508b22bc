import { describe, expect, it } from 'vitest'
import { runSteps } from '@/shell/lib/pacer'
import { PackedTable, type ImportRow } from '../import'
import { BATCH_ROWS, BATCH_TEXT, importBatches, insertRowsStatements, packedInsertBatches, storedColumn } from './importRows'
import { splitRowsIntoParts } from './splitRowsIntoParts'

const persons = (count: number, extra = '') => Array.from({ length: count }, (_, i) => ({ id: `p${i}`, sex: 'U', note: extra }))
/** A row whose JSON text is exactly `size` characters. */
const rowOfSize = (id: string, size: number) => {
  const bare = JSON.stringify({ id, text: '' }).length
  return { id, text: 'x'.repeat(size - bare) }
}

describe('cutting an import into parts for the hub', () => {
  it('cuts 12,000 small rows into parts of 5000, 5000 and 2000, in table order', () => {
    const parts = splitRowsIntoParts({ names: persons(2000), persons: persons(10000) })
    expect(parts.map((part) => part.length)).toEqual([5000, 5000, 2000])
    expect(parts[2][0]).toMatchObject({ table: 'names', rowId: 'p0', op: 'insert', before: null })
  })

  it('bounds a part by the size of its JSON text; a row beyond it stands alone', () => {
    const rows = [rowOfSize('a', 2_000_000), rowOfSize('b', 2_000_000), rowOfSize('c', 2_000_000), rowOfSize('d', 5_000_000), rowOfSize('e', 30)]
    expect(splitRowsIntoParts({ notes: rows }).map((part) => part.map((entry) => entry.rowId))).toEqual([['a', 'b'], ['c'], ['d'], ['e']])
  })

  it('leaves out working keys and keys without value', () => {
    const [[entry]] = splitRowsIntoParts({ persons: [{ id: 'p1', __xref: '@I1@', sex: null, living: undefined as unknown as null }] })
    expect(entry.after).toEqual({ id: 'p1', sex: null })
  })
})

describe('insert statements of an import batch', () => {
  it('sends the SQL once for rows with the same columns', () => {
    const statements = insertRowsStatements('persons', [{ id: 'a', sex: 'M' }, { id: 'b', sex: 'F' }, { id: 'c' }])
    expect(statements).toEqual([
      { sql: 'INSERT INTO persons (id, sex) VALUES (?, ?)', rows: [['a', 'M'], ['b', 'F']] },
      { sql: 'INSERT INTO persons (id) VALUES (?)', rows: [['c']] },
    ])
  })

  it('writes rows as stored, and starts a statement wherever the stored columns change', () => {
    const statements = insertRowsStatements('persons', [
      { id: 'a', __xref: '@I1@', sex: 'M' },
      { id: 'b', sex: undefined, living: 0 },
      { id: 'c', living: null },
      { living: 1, id: 'd' },
      { id: 'e', living: 1, sex: 'F' },
    ])
    expect(statements).toEqual([
      { sql: 'INSERT INTO persons (id, sex) VALUES (?, ?)', rows: [['a', 'M']] },
      { sql: 'INSERT INTO persons (id, living) VALUES (?, ?)', rows: [['b', 0], ['c', null]] },
      { sql: 'INSERT INTO persons (living, id) VALUES (?, ?)', rows: [[1, 'd']] },
      { sql: 'INSERT INTO persons (id, living, sex) VALUES (?, ?, ?)', rows: [['e', 1, 'F']] },
    ])
  })

  it('refuses a column name that is no identifier', () => {
    expect(() => insertRowsStatements('persons', [{ 'id) VALUES (1); --': 'x' }])).toThrow()
  })
})

describe('batches of a direct import', () => {
  const sizes = (rows: { id: string }[]) => [...importBatches(rows)].map((batch) => batch.length)

  it('cuts by the number of rows, in order, and leaves no empty batch', () => {
    expect(sizes(persons(2 * BATCH_ROWS + 1))).toEqual([BATCH_ROWS, BATCH_ROWS, 1])
    expect(sizes(persons(BATCH_ROWS))).toEqual([BATCH_ROWS])
    expect(sizes([])).toEqual([])
    expect([...importBatches(persons(3))].flat().map((row) => row.id)).toEqual(['p0', 'p1', 'p2'])
  })

  it('closes a batch once its texts reach the bound; a longer row still goes alone', () => {
    const half = 'x'.repeat(BATCH_TEXT / 2)
    const rows = [{ id: 'a', note: half }, { id: 'b', note: half }, { id: 'c', note: half + half + half }, { id: 'd', note: '' }]
    expect([...importBatches(rows)].map((batch) => batch.map((row) => row.id))).toEqual([['a', 'b'], ['c'], ['d']])
  })
})

describe('batches of packed rows', () => {
  const half = 'x'.repeat(BATCH_TEXT / 2)
  const cases: [string, ImportRow[]][] = [
    [
      'working keys, keys without value and columns that change',
      [
        { id: 'a', __xref: '@I1@', sex: 'M' },
        { id: 'b', sex: undefined, living: 0 } as unknown as ImportRow,
        { id: 'c', living: null },
        { living: 1, id: 'd' },
        { id: 'e', living: 1, sex: 'F' },
        { id: 'f', living: undefined, sex: undefined } as unknown as ImportRow,
        { id: 'g', living: 2, sex: undefined } as unknown as ImportRow,
      ],
    ],
    [
      'more rows than a batch, of a few shapes with gaps',
      Array.from({ length: 2 * BATCH_ROWS + 7 }, (_, i) =>
        i % 5 === 0 ? ({ id: `p${i}`, sex: undefined, living: i % 2 } as unknown as ImportRow) : i % 7 === 0 ? { living: 1, id: `p${i}` } : { id: `p${i}`, sex: 'U', living: null, __line: i },
      ),
    ],
    ['texts past the bound of a batch', [{ id: 'a', note: half }, { id: 'b', note: half }, { id: 'c', note: half + half + half }, { id: 'd', note: '' }]],
    // Only stored values count towards the bound: a working key's long text does not.
    ['long working texts beside long stored ones', [{ id: 'a', __lines: half, note: half }, { id: 'b', __lines: half, note: half }, { id: 'c', note: '' }]],
  ]

  it.each(cases)('are the statements of the rows themselves: %s', (_, rows) => {
    const listed = [...importBatches(rows)].map((batch) => ({ statements: insertRowsStatements('persons', batch), count: batch.length }))
    const table = new PackedTable()
    runSteps(table.packFrom(rows.map((row) => ({ ...row }))))
    expect([...packedInsertBatches('persons', table.takeRuns(storedColumn))]).toEqual(listed)
    expect(table.length).toBe(0)
  })

  it('refuses a column name that is no identifier', () => {
    const table = new PackedTable()
    table.append([{ 'id) VALUES (1); --': 'x' }])
    expect(() => [...packedInsertBatches('persons', table.takeRuns(storedColumn))]).toThrow()
  })
})
