import { describe, expect, it } from 'vitest'
import { comparableFields, editedConflict, fieldConflict, sameValue } from './valueComparison'

describe('the same value', () => {
  it.each([
    [1, '1', true],
    [0, false, true],
    [true, 1, true],
    [true, '1', true],
    [false, '0', true],
    [true, false, false],
    [null, undefined, true],
    [undefined, undefined, true],
    [null, 0, false],
    [null, '', false],
    [undefined, 'null', false],
    ['Jan', 'Jan', true],
    ['Jan', 'jan', false],
    [1.5, '1.5', true],
    [2, 3, false],
    ['', 0, false],
  ])('%j and %j: %s', (a, b, same) => {
    expect(sameValue(a, b)).toBe(same)
    expect(sameValue(b, a)).toBe(same)
  })
})

describe('the fields a conflict test compares', () => {
  it.each([
    ['names', { id: 'n1', given: 'Jan', created_at: 'x' }, ['given', 'created_at']],
    ['persons', { id: 'p1', sex: 'M', created_at: 'x', updated_at: 'y' }, ['sex']],
    ['media', { id: 'm1', title: 'Kaart', created_at: 'x', updated_at: 'y' }, ['title', 'updated_at']],
    ['settings', { key: 'rules', value: '{}' }, ['value']],
    ['group_members', { group_id: 'g1', person_id: 'p1' }, []],
    ['not_duplicates', { person_a: 'a', person_b: 'b', note: 'x' }, ['note']],
  ])('%s %j: %j', (table, row, fields) => {
    expect(comparableFields(table, row)).toEqual(fields)
  })
})

describe('a field conflict of an update', () => {
  const before = { id: 'n1', given: 'Jan', surname: 'Visser' }
  const after = { id: 'n1', given: 'Johan' }

  it.each([
    ['nobody else touched the field', { id: 'n1', given: 'Jan', surname: 'Visser' }, null],
    ['the other side made the same change', { id: 'n1', given: 'Johan', surname: 'Visser' }, null],
    ['the other side changed another field', { id: 'n1', given: 'Jan', surname: 'de Vries' }, null],
    ['the other side changed the field otherwise', { id: 'n1', given: 'Johannes', surname: 'Visser' }, { given: { base: 'Jan', mine: 'Johan', theirs: 'Johannes' } }],
    ['the other side emptied the field', { id: 'n1', given: null, surname: 'Visser' }, { given: { base: 'Jan', mine: 'Johan', theirs: null } }],
  ])('%s', (_case, current, fields) => {
    const conflict = fieldConflict('names', 'n1', before, after, current)
    expect(conflict).toEqual(fields && { table: 'names', rowId: 'n1', kind: 'field', fields, current })
  })

  it('leaves out the timestamp the tree fills itself', () => {
    const current = { id: 'p1', sex: 'M', updated_at: '2026-12-02' }
    expect(fieldConflict('persons', 'p1', { id: 'p1', sex: 'M', updated_at: '2026-12-01' }, { id: 'p1', sex: 'F', updated_at: '2026-12-03' }, current)).toBeNull()
  })
})

describe('an edited conflict of a delete', () => {
  const before = { id: 'no1', target_type: 'person', target_id: 'p1', text: 'Boer', created_at: 'a', updated_at: 'b' }

  it.each([
    ['the row is as it was', { ...before }, null],
    ['only its own timestamps moved', { ...before, updated_at: 'c' }, null],
    ['someone edited the text', { ...before, text: 'Boer te Ee', updated_at: 'c' }, { text: { base: 'Boer', mine: null, theirs: 'Boer te Ee' } }],
    // A column the delete did not know yet counts only when it holds something.
    ['a later column left empty', { ...before, field: null }, null],
    ['a later column filled', { ...before, field: 'ai:story' }, { field: { base: undefined, mine: null, theirs: 'ai:story' } }],
  ])('%s', (_case, current, fields) => {
    expect(editedConflict('notes', 'no1', before, current)).toEqual(fields && { table: 'notes', rowId: 'no1', kind: 'edited', fields, current })
  })
})
