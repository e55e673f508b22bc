import { describe, expect, it } from 'vitest'
import type { ConflictEntry, ConflictField } from '../conflicts/listConflicts'
import { carriedChoices, itemChoices, shownValue } from './reviewChoices'

const field = (key: string, canKeepMine: boolean, conflicting: boolean): ConflictField => ({
  key,
  table: 'persons',
  rowId: 'p1',
  field: 'sex',
  kind: 'field',
  base: 'U',
  mine: 'M',
  theirs: 'F',
  personId: 'p1',
  canKeepMine,
  conflicting,
})
const entry = (commandId: string, fields: ConflictField[]): ConflictEntry => ({ commandId, label: 'Wijziging', ts: '2027-01-01T00:00:00Z', fields })

describe('the review choices', () => {
  it('start on the default, keep what was chosen while the field is listed, and drop the rest', () => {
    const entries = [entry('c1', [field('a', true, false), field('b', true, true), field('c', false, false)])]
    expect(carriedChoices(entries, {})).toEqual({ a: 'mine', b: 'theirs', c: 'theirs' })
    expect(carriedChoices(entries, { a: 'theirs', gone: 'mine' })).toEqual({ a: 'theirs', b: 'theirs', c: 'theirs' })
  })

  it("send the hub's side for a field without a choice", () => {
    expect(itemChoices(entry('c1', [field('a', true, false), field('b', true, false)]), { a: 'mine' })).toEqual({ a: 'mine', b: 'theirs' })
  })

  it.each([
    [null, '∅'],
    ['', '∅'],
    [0, '0'],
    ['Piet', 'Piet'],
    [{ year: 1900 }, '{"year":1900}'],
  ])('show %j as %j', (value, shown) => {
    expect(shownValue(value)).toBe(shown)
  })
})
