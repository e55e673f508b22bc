import { describe, expect, it } from 'vitest'
import { deleteStatement, insertStatement, updateStatement, upsertStatement } from './statements'

describe('statement builders', () => {
  it('inserts the row’s own columns in the row’s order', () => {
    expect(insertStatement('names', { id: 'n1', person_id: 'p1', given: 'Jan' })).toEqual({
      sql: 'INSERT INTO names (id, person_id, given) VALUES (?, ?, ?)',
      params: ['n1', 'p1', 'Jan'],
    })
  })

  it('upserts the non-key columns, or does nothing for a row of keys only', () => {
    expect(upsertStatement('settings', { key: 'locale', value: '"nl"' })).toEqual({
      sql: 'INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value',
      params: ['locale', '"nl"'],
    })
    expect(upsertStatement('settings', { key: 'locale' }).sql).toBe(
      'INSERT INTO settings (key) VALUES (?) ON CONFLICT (key) DO NOTHING',
    )
  })

  it('updates the patch’s non-key columns; key columns stay in the condition only', () => {
    expect(updateStatement('settings', 'locale', { key: 'locale', value: '"en"' })).toEqual({
      sql: 'UPDATE settings SET value = ? WHERE key = ?',
      params: ['"en"', 'locale'],
    })
  })

  it('gives no update for a patch that holds only key columns', () => {
    expect(updateStatement('persons', 'p1', { id: 'p1' })).toBeNull()
  })

  it('deletes by the key values of the row key', () => {
    expect(deleteStatement('group_members', '["g1","p1"]')).toEqual({
      sql: 'DELETE FROM group_members WHERE group_id = ? AND person_id = ?',
      params: ['g1', 'p1'],
    })
  })

  it.each([
    ['a table name', () => insertStatement('Persons', { id: 'p1' })],
    ['a column name', () => insertStatement('persons', { 'id; DROP TABLE persons': 'p1' })],
    ['a patch column', () => updateStatement('persons', 'p1', { 'sex = 1 --': 'M' })],
  ])('refuses %s that is not a plain identifier before building SQL', (_what, build) => {
    expect(build).toThrow(/^invalid identifier: /)
  })
})
