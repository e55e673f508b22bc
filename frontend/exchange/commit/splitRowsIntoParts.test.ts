import { describe, expect, it } from 'vitest'
import { insertRowsStatements } from './importRows'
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

  it('refuses a column name that is no identifier', () => {
    expect(() => insertRowsStatements('persons', [{ 'id) VALUES (1); --': 'x' }])).toThrow()
  })
})
