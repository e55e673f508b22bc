import { describe, expect, it } from 'vitest'
import { IntentError } from './intentRules'
import { validateIntent } from './validateIntent'

const id = '0190a3c4-5b6d-7e8f-9a0b-1c2d3e4f5a6b'
const hash = 'a'.repeat(64)
const intent = (type: string, members: object) => ({ id, type, ...members })

function failure(value: unknown): string | null {
  try {
    validateIntent(value)
    return null
  } catch (error) {
    expect(error).toBeInstanceOf(IntentError)
    return (error as Error).message
  }
}

describe('checking a parked intent', () => {
  it.each([
    ['not an object', [], 'intent'],
    ['no uuid id', { id: 'x', type: 'todo.remove', todoId: 't' }, 'id'],
    ['an upper-case uuid', { id: id.toUpperCase(), type: 'todo.remove', todoId: 't' }, null],
    ['an unknown type', intent('meta.set', {}), 'type'],
    ['a type from the prototype', intent('toString', {}), 'type'],
    ['a ref of 200', intent('todo.remove', { todoId: 'r'.repeat(200) }), null],
    ['a ref of 201', intent('todo.remove', { todoId: 'r'.repeat(201) }), 'todoId'],
    ['a blank ref', intent('todo.remove', { todoId: '  ' }), 'todoId'],
    ['a bad name part', intent('name.add', { personId: 'p', name: { given: 7 } }), 'name.given'],
    ['a name part of 201', intent('name.add', { personId: 'p', name: { given: 'g'.repeat(201) } }), 'name.given'],
    ['a name given as an array', intent('name.add', { personId: 'p', name: [] }), 'name'],
    ['a bad name type', intent('name.add', { personId: 'p', name: {}, nameType: 'alias' }), 'nameType'],
    ['certainty 3', intent('name.add', { personId: 'p', name: {}, certainty: 3 }), null],
    ['certainty 4', intent('name.add', { personId: 'p', name: {}, certainty: 4 }), 'certainty'],
    ['certainty 1.5', intent('name.add', { personId: 'p', name: {}, certainty: 1.5 }), 'certainty'],
    ['name.update without shown', intent('name.update', { nameId: 'n', patch: {} }), 'shown'],
    ['a child relation with a partner', intent('person.add', { personId: id, name: {}, relation: { role: 'child', personId: 'p', partnerId: 'q' } }), null],
    ['a father relation with a partner', intent('person.add', { personId: id, name: {}, relation: { role: 'father', personId: 'p', partnerId: 'q' } }), 'relation'],
    ['an unknown relation role', intent('person.add', { personId: id, name: {}, relation: { role: 'aunt', personId: 'p' } }), 'relation.role'],
    ['a person id that is no uuid', intent('person.add', { personId: 'p', name: {} }), 'personId'],
    ['a fact tag of 3', intent('fact.add', { personId: 'p', factType: 'OCC' }), null],
    ['a fact tag of 5', intent('fact.add', { personId: 'p', factType: '_MILT' }), null],
    ['a fact tag of 2', intent('fact.add', { personId: 'p', factType: 'OC' }), 'factType'],
    ['a fact tag of 6', intent('fact.add', { personId: 'p', factType: 'OCCUPA' }), 'factType'],
    ['a lower-case fact tag', intent('fact.add', { personId: 'p', factType: 'occu' }), 'factType'],
    ['a relationship fact', intent('fact.add', { personId: 'p', factType: 'MARR' }), 'factType'],
    ['a description of 2001', intent('fact.add', { personId: 'p', factType: 'OCCU', description: 'd'.repeat(2001) }), 'description'],
    ['a shown date that cannot be stored', intent('fact.update', { factId: 'f', shown: { date: { kind: 'exact', date: { year: 1900, month: 13 } } } }), 'shown.date'],
    ['a shown that is text', intent('fact.update', { factId: 'f', shown: 'x' }), 'shown'],
    ['person.update with nothing', intent('person.update', { personId: 'p' }), 'person.update'],
    ['person.update with living null', intent('person.update', { personId: 'p', living: null }), null],
    ['a link to oneself', intent('family.link', { role: 'father', personId: 'p', otherId: 'p' }), 'otherId'],
    ['a father link with a family', intent('family.link', { role: 'father', personId: 'p', otherId: 'q', relationshipId: 'r' }), 'relationshipId'],
    ['a partner unlink without family', intent('family.unlink', { kind: 'partner', personId: 'p', otherId: 'q' }), 'family.unlink'],
    ['a parent unlink with family', intent('family.unlink', { kind: 'parent', personId: 'p', otherId: 'q', relationshipId: 'r' }), 'relationshipId'],
    ['relationship.update with nothing', intent('relationship.update', { relationshipId: 'r' }), 'relationship.update'],
    ['an unknown relation fact', intent('relationship.update', { relationshipId: 'r', facts: { engagement: {} } }), 'facts.engagement'],
    ['a blank source title', intent('source.add', { title: ' ', target: { type: 'person', id: 'p' } }), 'title'],
    ['a source title of 501', intent('source.add', { title: 't'.repeat(501), target: { type: 'person', id: 'p' } }), 'title'],
    ['a target of another kind', intent('note.add', { text: 'x', target: { type: 'meta', id: 'p' } }), 'target'],
    ['a target without id', intent('note.add', { text: 'x', target: { type: 'person' } }), 'target.id'],
    ['citation.update with nothing', intent('citation.update', { citationId: 'c' }), 'citation.update'],
    ['an upper-case media hash', intent('media.add', { fileName: `${id}.jpg`, hash: hash.toUpperCase(), target: { type: 'person', id: 'p' } }), 'hash'],
    ['a media extension of 8', intent('media.add', { fileName: `${id}.abcdefgh`, hash, target: { type: 'person', id: 'p' } }), null],
    ['a media extension of 9', intent('media.add', { fileName: `${id}.abcdefghi`, hash, target: { type: 'person', id: 'p' } }), 'fileName'],
    ['a media name with a folder', intent('media.add', { fileName: `../${id}.jpg`, hash, target: { type: 'person', id: 'p' } }), 'fileName'],
    ['primary false', intent('media.update', { linkId: 'l', primary: false }), 'primary'],
    ['media.update with nothing', intent('media.update', { linkId: 'l' }), 'media.update'],
    ['priority 9', intent('todo.add', { personId: 'p', text: 't', priority: 9 }), null],
    ['priority 10', intent('todo.add', { personId: 'p', text: 't', priority: 10 }), 'priority'],
    ['todo.update with nothing', intent('todo.update', { todoId: 't' }), 'todo.update'],
    ['an undo of no uuid', intent('history.undo', { commandId: 'c' }), 'commandId'],
  ])('%s', (_case, value, expected) => {
    expect(failure(value)).toBe(expected)
  })

  it('keeps only the members its type names', () => {
    const checked = validateIntent(
      intent('fact.add', { personId: 'p', factType: 'OCCU', date: null, placeName: 'Ede', table: 'meta', sql: 'DROP TABLE persons', __proto__: { x: 1 } }),
    )
    expect(checked).toEqual({ id, type: 'fact.add', personId: 'p', factType: 'OCCU', placeName: 'Ede' })
  })

  it('reads a cleared relation date as the empty text', () => {
    const checked = validateIntent(intent('relationship.update', { relationshipId: 'r', facts: { end: { date: null, colour: 'red' } } }))
    expect(checked.facts).toEqual({ end: { date: '' } })
  })
})
