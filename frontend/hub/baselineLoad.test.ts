import { describe, expect, it } from 'vitest'
import '../../tests/support/backend-setup'
import type { BaselineBlock } from './baseline'
import { baselineInsert, baselineStatements } from './baselineLoad'

const person = (id: string) => ({ id, created_at: 'x', updated_at: 'x' })

describe('the statements of a baseline load', () => {
  it.each([
    ['settings', { key: 'rules', value: '{}' }, 'INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value'],
    ['name_variants', { id: 'v1', kind: 'surname', canonical: 'Visser', variant: 'Fisser' }, 'INSERT OR IGNORE INTO name_variants (id, kind, canonical, variant) VALUES (?, ?, ?, ?)'],
    ['persons', { id: 'p1', sex: 'M' }, 'INSERT INTO persons (id, sex) VALUES (?, ?)'],
  ])('insert a %s row', (table, row, sql) => {
    expect(baselineInsert(table, row)).toEqual({ sql, params: Object.values(row) })
  })

  it('defers the foreign keys, writes every row of a table before the next table across blocks, then rebuilds', () => {
    const statements = baselineStatements([
      { names: [{ id: 'n1', person_id: 'p2' }], persons: [person('p1')] },
      { persons: [person('p2')], notes: [] },
    ])
    expect(statements[0]).toEqual({ sql: 'PRAGMA defer_foreign_keys = ON' })
    expect(statements.slice(1, 4).map((statement) => statement.params?.[0])).toEqual(['p1', 'p2', 'n1'])
    expect(statements.slice(4).map((statement) => statement.sql)).toContain('DROP TABLE search_index')
  })
})

describe('a baseline the hub sent', () => {
  it.each([
    ['a column name that is no identifier', [{ persons: [{ id: 'p1', 'sex) VALUES (1); DROP TABLE meta; --': 'x' }] }], 'invalid identifier'],
    ['a block that is no map', [['persons']], 'no map of tables'],
    ['a block that is null', [null], 'no map of tables'],
    ['a table that is no list', [{ persons: { id: 'p1' } }], 'no plain rows for persons'],
    ['a row that is no object', [{ persons: ['p1'] }], 'no plain rows for persons'],
    ['a row that is null', [{ persons: [null] }], 'no plain rows for persons'],
    ['a value that is an object', [{ persons: [{ id: { sql: 'x' } }] }], 'no plain rows for persons'],
    ['a value that is a list', [{ notes: [{ id: 'n1', text: ['a'] }] }], 'no plain rows for notes'],
  ])('with %s is refused whole', (_case, blocks, message) => {
    expect(() => baselineStatements(blocks as unknown as BaselineBlock[])).toThrow(message)
  })

  it('passes over tables that do not travel, also under names every object answers to', () => {
    const blocks = JSON.parse('[{"__proto__": [{"id": "x"}], "constructor": [{"id": "y"}], "meta": [{"key": "hub_tree_id", "value": "t"}]}]')
    expect(baselineStatements(blocks)).toEqual(baselineStatements([]))
  })
})
