import { describe, expect, it } from 'vitest'
import { checkIdentifier, keyColumns, protectedTables, timestampColumns } from './tables'

describe('checkIdentifier', () => {
  it.each(['persons', '_private', 'ai_note_marks', 'col2'])('accepts %j', (name) => {
    expect(checkIdentifier(name)).toBe(name)
  })

  it.each(['Persons', '2col', 'two-words', 'two words', '', 'persons;'])('refuses %j', (name) => {
    expect(() => checkIdentifier(name)).toThrow(`invalid identifier: ${name}`)
  })
})

describe('per-table metadata', () => {
  it.each([
    ['meta', ['key']],
    ['settings', ['key']],
    ['group_members', ['group_id', 'person_id']],
    ['not_duplicates', ['person_a', 'person_b']],
    ['persons', ['id']],
    ['changes', ['id']],
  ])('%s is keyed by %j', (table, columns) => {
    expect(keyColumns(table)).toEqual(columns)
  })

  it('checks the table name before looking up its keys', () => {
    expect(() => keyColumns('Persons')).toThrow('invalid identifier: Persons')
  })

  it.each([
    ['persons', { created: true, updated: true }],
    ['notes', { created: true, updated: true }],
    ['media', { created: true, updated: false }],
    ['branches', { created: true, updated: false }],
    ['names', { created: false, updated: false }],
    ['meta', { created: false, updated: false }],
  ])('%s fills %j', (table, flags) => {
    expect(timestampColumns(table)).toEqual(flags)
  })

  it('protects the log, its snapshots, the search index, AI provenance and the person list keys', () => {
    expect([...protectedTables].sort()).toEqual(['ai_provenance', 'changes', 'person_date_keys', 'person_list_keys', 'person_order_keys', 'search_index', 'snapshots'])
  })
})
