import { describe, expect, it } from 'vitest'
import { parseRowKey, rowKey, rowKeyOf } from './rowKeys'

describe('row keys', () => {
  it('is the value itself for a one-column key', () => {
    expect(rowKey('persons', 'p1')).toBe('p1')
    expect(rowKey('settings', ['locale'])).toBe('locale')
    expect(parseRowKey('persons', 'p1')).toEqual(['p1'])
  })

  it('is a JSON array without spaces for a composite key, and parses back', () => {
    const key = rowKey('group_members', ['g1', 'p1'])
    expect(key).toBe('["g1","p1"]')
    expect(parseRowKey('group_members', key)).toEqual(['g1', 'p1'])
  })

  it.each([
    ['group_members', ['g1'], 'group_members needs 2 key part(s), got 1'],
    ['persons', ['p1', 'p2'], 'persons needs 1 key part(s), got 2'],
  ])('refuses a key of %s with the wrong number of parts', (table, key, message) => {
    expect(() => rowKey(table, key)).toThrow(message)
  })

  it('turns key values of an inserted row into text', () => {
    expect(rowKeyOf('not_duplicates', { person_a: 'a', person_b: 'b', extra: 1 })).toBe('["a","b"]')
    expect(rowKeyOf('ai_provenance', { id: 7, model: 'x' })).toBe('7')
  })

  it('passes on the parser error of a composite key that is not JSON', () => {
    expect(() => parseRowKey('group_members', 'g1,p1')).toThrow(SyntaxError)
  })
})
