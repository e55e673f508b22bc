import { describe, expect, it } from 'vitest'
import { payloadSummary } from './payloadSummary'

describe('payloadSummary', () => {
  it.each([
    ['plain values by name, empty ones left out', { table: 'persons', column: 'sex', before: null, value: 'M', living: false, note: '' }, ['table: persons', 'column: sex', 'value: M', 'living: false']],
    ['nested values left out', { part: 'fact', fact: { type: 'BIRT' }, ids: ['a'] }, ['part: fact']],
    ['a long text cut', { text: 'x'.repeat(100) }, [`text: ${'x'.repeat(80)}…`]],
    ['at most six values', Object.fromEntries([...'abcdefgh'].map((key) => [key, 1])), ['a: 1', 'b: 1', 'c: 1', 'd: 1', 'e: 1', 'f: 1']],
    ['nothing for a list', ['a'], []],
    ['nothing for a bare value', 'tekst', []],
    ['nothing for null', null, []],
  ])('%s', (_case, payload, lines) => {
    expect(payloadSummary(payload)).toEqual(lines)
  })
})
