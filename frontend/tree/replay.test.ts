import { describe, expect, it } from 'vitest'
import { redoStatement, undoStatement, type ChangeRow } from './replay'

const inserted: ChangeRow = {
  table_name: 'persons',
  row_id: 'p1',
  op: 'insert',
  before_json: null,
  after_json: '{"id":"p1","sex":"M"}',
}
const updated: ChangeRow = {
  table_name: 'names',
  row_id: 'n1',
  op: 'update',
  before_json: '{"id":"n1","given":"Jan"}',
  after_json: '{"id":"n1","given":"Johannes"}',
}
const deleted: ChangeRow = {
  table_name: 'group_members',
  row_id: '["g1","p1"]',
  op: 'delete',
  before_json: '{"group_id":"g1","person_id":"p1"}',
  after_json: null,
}

describe('replaying change rows', () => {
  it.each([
    ['insert', inserted, 'INSERT INTO persons (id, sex) VALUES (?, ?)', ['p1', 'M']],
    ['update', updated, 'UPDATE names SET given = ? WHERE id = ?', ['Johannes', 'n1']],
    ['delete', deleted, 'DELETE FROM group_members WHERE group_id = ? AND person_id = ?', ['g1', 'p1']],
  ])('redoes an %s', (_op, change, sql, params) => {
    expect(redoStatement(change)).toEqual({ sql, params })
  })

  it.each([
    ['insert', inserted, 'DELETE FROM persons WHERE id = ?', ['p1']],
    ['update', updated, 'UPDATE names SET given = ? WHERE id = ?', ['Jan', 'n1']],
    ['delete', deleted, 'INSERT INTO group_members (group_id, person_id) VALUES (?, ?)', ['g1', 'p1']],
  ])('undoes an %s', (_op, change, sql, params) => {
    expect(undoStatement(change)).toEqual({ sql, params })
  })

  it('undoes an insert by its row id even without an after image', () => {
    expect(undoStatement({ ...inserted, after_json: undefined })).toEqual({
      sql: 'DELETE FROM persons WHERE id = ?',
      params: ['p1'],
    })
  })

  it.each([
    ['a bulk marker', { table_name: 'meta', row_id: 'bulk:c1', op: 'bulk' }],
    ['an update whose image holds only the key', { ...updated, before_json: '{"id":"n1"}', after_json: '{"id":"n1"}' }],
    ['an update with empty images', { ...updated, before_json: '', after_json: '' }],
  ])('makes no statement for %s', (_what, change) => {
    expect(redoStatement(change)).toBeNull()
    expect(undoStatement(change)).toBeNull()
  })

  it('refuses a change row whose table is not a plain identifier', () => {
    expect(() => undoStatement({ ...inserted, table_name: 'persons; DROP TABLE meta' })).toThrow(/invalid identifier/)
  })
})
