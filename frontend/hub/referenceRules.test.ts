import { describe, expect, it } from 'vitest'
import { referencedTable, referenceRules, referencingTypes } from './referenceRules'

const rule = (table: string, column: string) => referenceRules.find((r) => r.table === table && r.column === column)!

describe('reference rules', () => {
  it.each([
    ['notes', 'target_id', { target_type: 'person', target_id: 'p1' }, 'persons'],
    ['notes', 'target_id', { target_type: 'family', target_id: 'f1' }, null],
    ['facts', 'owner_id', { owner_type: 'relationship', owner_id: 'r1' }, 'relationships'],
    ['facts', 'owner_id', { owner_type: 'source', owner_id: 's1' }, null],
    ['facts', 'place_id', { place_id: '' }, null],
    ['facts', 'place_id', { place_id: null }, null],
    ['facts', 'place_id', { place_id: 'pl1' }, 'places'],
    // Type values a hub could send that every object answers to.
    ['notes', 'target_id', { target_type: 'constructor', target_id: 'x' }, null],
    ['notes', 'target_id', { target_type: '__proto__', target_id: 'x' }, null],
    ['citations', 'target_id', { target_type: 'toString', target_id: 'x' }, null],
    ['facts', 'owner_id', { owner_type: 'hasOwnProperty', owner_id: 'x' }, null],
  ])('%s.%s of %j points at %s', (table, column, row, target) => {
    expect(referencedTable(rule(table, column), row)).toBe(target)
  })

  it.each([
    ['names', 'person_id', 'persons', []],
    ['names', 'person_id', 'places', null],
    ['facts', 'owner_id', 'relationships', ['relationship']],
    ['links', 'target_id', 'media', ['media']],
    ['links', 'target_id', 'groups', null],
  ])('%s.%s can point at %s under %j', (table, column, target, types) => {
    expect(referencingTypes(rule(table, column), target)).toEqual(types)
  })
})
