import { describe, expect, it } from 'vitest'
import { validateQuery } from './validateQuery'

const query = (...conditions: unknown[]) => ({ match: 'all', conditions })

describe('validateQuery', () => {
  it.each([
    ['null', null, ['query is not an object']],
    ['a list', [], ['query is not an object']],
    ['match some with conditions 5', { match: 'some', conditions: 5 }, ['match "some"', 'no conditions']],
    ['a condition that is no object', query('surname'), ['condition 1: not an object']],
    ['an unknown field', query({ field: 'name', op: 'eq', value: 'x' }), ['condition 1: unknown field "name"']],
    ['a comparison the field does not allow', query({ field: 'place', op: 'ne', value: 'x' }), ['condition 1: "ne" is not allowed for place']],
    ['a blank text', query({ field: 'surname', op: 'contains', value: '  ' }), ['condition 1: wrong value for surname']],
    ['a sex other than M, F, U', query({ field: 'sex', op: 'eq', value: 'm' }), ['condition 1: wrong value for sex']],
    ['a year that is no integer', query({ field: 'birthYear', op: 'eq', value: '1900' }), ['condition 1: wrong value for birthYear']],
    ['a range running backwards', query({ field: 'deathYear', op: 'between', value: [1900, 1800] }), ['condition 1: wrong value for deathYear']],
    ['a single year for between', query({ field: 'ageAtMarriage', op: 'between', value: 20 }), ['condition 1: wrong value for ageAtMarriage']],
    ['a flag given as text', query({ field: 'living', op: 'is', value: 'true' }), ['condition 1: wrong value for living']],
    ['an empty group', query({ field: 'inGroup', op: 'is', value: '' }), ['condition 1: wrong value for inGroup']],
    ['too many generations', query({ field: 'ancestorOf', op: 'is', value: 'p1', generations: 201 }), ['condition 1: wrong value for ancestorOf']],
    [
      'each failing condition once, numbered from 1',
      query({ field: 'sex', op: 'eq', value: 'F' }, { field: 'x', op: 'lt', value: 1 }, { field: 'given', op: 'between', value: 'x' }),
      ['condition 2: unknown field "x"', 'condition 3: "between" is not allowed for given'],
    ],
  ])('refuses %s', (_, value, problems) => {
    expect(validateQuery(value)).toEqual({ ok: false, problems })
  })

  it('keeps match, field, comparison and the value as given, and generations only for lines', () => {
    const given = {
      match: 'any',
      extra: 1,
      conditions: [
        { field: 'surname', op: 'eq', value: ' Dijk ', note: 'dropped' },
        { field: 'birthYear', op: 'between', value: [1800, 1850], generations: 3 },
        { field: 'descendantOf', op: 'is', value: 'p1', generations: 2 },
        { field: 'ancestorOf', op: 'is', value: 'p2', generations: null },
        { field: 'ancestorOf', op: 'is', value: 'p3' },
      ],
    }
    expect(validateQuery(given)).toEqual({
      ok: true,
      ast: {
        match: 'any',
        conditions: [
          { field: 'surname', op: 'eq', value: ' Dijk ' },
          { field: 'birthYear', op: 'between', value: [1800, 1850] },
          { field: 'descendantOf', op: 'is', value: 'p1', generations: 2 },
          { field: 'ancestorOf', op: 'is', value: 'p2', generations: null },
          { field: 'ancestorOf', op: 'is', value: 'p3' },
        ],
      },
    })
    expect(validateQuery({ match: 'all', conditions: [] })).toEqual({ ok: true, ast: { match: 'all', conditions: [] } })
  })
})
