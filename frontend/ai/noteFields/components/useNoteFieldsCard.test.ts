import { describe, expect, it } from 'vitest'
import { scopeOf } from './useNoteFieldsCard'

describe('the note-fields scope', () => {
  it.each([
    ['tree', 'p1', { kind: 'tree' }],
    ['person', 'p1', { kind: 'person', id: 'p1' }],
    ['person', null, { kind: 'tree' }],
    ['group:g:1', null, { kind: 'group', id: 'g:1' }],
  ])('reads the choice %j with person %j as %j', (choice, personId, scope) => {
    expect(scopeOf(choice, personId)).toEqual(scope)
  })
})
