import { describe, expect, it } from 'vitest'
import { scopeOf, thresholdPercent } from './useNoteFieldsCard'

describe('the note-fields card', () => {
  it.each([
    ['-1', 0],
    ['0', 0],
    ['79.6', 80],
    ['100', 100],
    ['101', 100],
    ['', 80],
    ['abc', 80],
  ])('reads the threshold %j as %d percent', (typed, percent) => {
    expect(thresholdPercent(typed)).toBe(percent)
  })

  it.each([
    ['tree', 'p1', { kind: 'tree' }],
    ['person', 'p1', { kind: 'person', id: 'p1' }],
    ['person', null, { kind: 'tree' }],
    ['group:g:1', null, { kind: 'group', id: 'g:1' }],
  ])('scans the choice %j with person %j as %j', (choice, personId, scope) => {
    expect(scopeOf(choice, personId)).toEqual(scope)
  })
})
