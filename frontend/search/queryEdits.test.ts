import { describe, expect, it } from 'vitest'
import type { PersonQuery } from '@/records/personQueries/personQuery'
import { withAddedCondition, withField, withGenerations, withMatch, withOp, withoutCondition, withRangeEnd, withValue } from './queryEdits'

const frozen = (query: PersonQuery): PersonQuery => {
  for (const condition of query.conditions) Object.freeze(condition)
  Object.freeze(query.conditions)
  return Object.freeze(query)
}

const one = (condition: PersonQuery['conditions'][number]) => frozen({ match: 'all', conditions: [condition] })

describe('query builder edits', () => {
  it('give new objects and leave the given query untouched', () => {
    const query = frozen({ match: 'all', conditions: [{ field: 'sex', op: 'eq', value: 'F' }] })
    expect(withMatch(query, 'any')).toEqual({ match: 'any', conditions: query.conditions })
    expect(withAddedCondition(query).conditions).toEqual([{ field: 'sex', op: 'eq', value: 'F' }, { field: 'surname', op: 'eq', value: '' }])
    expect(withoutCondition(withAddedCondition(query), 0).conditions).toEqual([{ field: 'surname', op: 'eq', value: '' }])
    expect(withValue(query, 0, 'M').conditions).toEqual([{ field: 'sex', op: 'eq', value: 'M' }])
  })

  it.each([
    ['sex', { field: 'sex', op: 'eq', value: 'M' }],
    ['birthYear', { field: 'birthYear', op: 'eq', value: 1900 }],
    ['place', { field: 'place', op: 'eq', value: '' }],
    ['living', { field: 'living', op: 'is', value: true }],
    ['inGroup', { field: 'inGroup', op: 'is', value: '' }],
    ['ancestorOf', { field: 'ancestorOf', op: 'is', value: '' }],
  ])('start a condition changed to %s afresh, generations dropped', (field, expected) => {
    const query = one({ field: 'descendantOf', op: 'is', value: 'p1', generations: 3 })
    expect(withField(query, 0, field).conditions).toEqual([expected])
  })

  it('turn the value into a range going into between and into a number coming out of it', () => {
    const year = one({ field: 'birthYear', op: 'eq', value: 1750 })
    const range = withOp(year, 0, 'between')
    expect(range.conditions).toEqual([{ field: 'birthYear', op: 'between', value: [1800, 1900] }])
    expect(withRangeEnd(range, 0, 1, 1850).conditions[0].value).toEqual([1800, 1850])
    expect(withOp(range, 0, 'lt').conditions[0]).toEqual({ field: 'birthYear', op: 'lt', value: 1900 })
    expect(withOp(year, 0, 'gt').conditions[0]).toEqual({ field: 'birthYear', op: 'gt', value: 1750 })
    expect(withOp(one({ field: 'surname', op: 'eq', value: 'Dijk' }), 0, 'contains').conditions[0].value).toBe('Dijk')
  })

  it.each([
    ['3', { generations: 3 }],
    ['', {}],
    ['0', {}],
    ['-2', {}],
  ])('take generations %j as %j', (text, expected) => {
    const query = one({ field: 'descendantOf', op: 'is', value: 'p1', generations: 5 })
    expect(withGenerations(query, 0, text).conditions[0]).toEqual({ field: 'descendantOf', op: 'is', value: 'p1', ...expected })
  })
})
