import { describe, expect, it } from 'vitest'
import { categorySwitches, filterFor, formatKm, routeYear, scopeFor, toggleCategory, typeCounts, yearSpan } from './mapChoices'
import { defaultMapViewState, type MapViewState } from './mapViewState'

const state = (patch: Partial<MapViewState>): MapViewState => ({ ...defaultMapViewState(), ...patch })

describe('the map panel choices', () => {
  it.each([
    [{ scopeKind: 'person' as const }, 'p1', { kind: 'person', id: 'p1' }],
    [{ scopeKind: 'person' as const }, null, { kind: 'all' }],
    [{ scopeKind: 'ancestors' as const, generations: 0 }, 'p1', { kind: 'ancestors', id: 'p1', generations: null }],
    [{ scopeKind: 'ancestors' as const, generations: 2 }, 'p1', { kind: 'ancestors', id: 'p1', generations: 2 }],
    [{ scopeKind: 'group' as const }, 'p1', { kind: 'all' }],
    [{ scopeKind: 'group' as const, groupId: 'g' }, null, { kind: 'group', id: 'g' }],
  ])('scopes %o with current person %s to %o', (patch, current, scope) => expect(scopeFor(state(patch), current)).toEqual(scope))

  it('turns empty choices into no bounds, and keeps the living rule on by default', () => {
    expect(filterFor(state({ fromYear: 0, toYear: 1900 }), null)).toEqual({ fromYear: null, toYear: 1900, types: null, scope: { kind: 'all' }, hideLiving: true, excludePersons: null })
  })

  it.each([
    [1900, 1900, 4000, null],
    [1874.5, 1900, 4000, 1874.5],
    [1874.5, 1900, 6000, 1874],
  ])('draws slider %d with last year %d and %d legs at %s', (slider, lastYear, legCount, year) => expect(routeYear(slider, { lastYear, legCount })).toBe(year))

  const tree = ['BIRT', 'BAPM', 'DEAT', 'RESI']
  it('lists only the categories present and which are on', () => {
    expect(categorySwitches(['BIRT'], tree)).toEqual([
      { category: 'birth', on: true },
      { category: 'death', on: false },
      { category: 'other', on: false },
    ])
  })

  it.each([
    [[], 'death', ['BIRT', 'BAPM', 'RESI']],
    [['DEAT'], 'death', null],
    [['BIRT', 'BAPM', 'RESI'], 'death', []],
    [['DEAT'], 'birth', ['DEAT', 'BIRT', 'BAPM']],
  ] as const)('switches %o at %s to %o', (types, category, next) => expect(toggleCategory(types, tree, category)).toEqual(next))

  it('writes distances, years and counts for the side panel', () => {
    expect([formatKm(9.94, 'en'), formatKm(1234.4, 'en'), formatKm(1234.4, 'nl'), formatKm(3.25, 'nl')]).toEqual(['9.9 km', '1,234 km', '1.234 km', '3,3 km'])
    expect([yearSpan(1850, 1850), yearSpan(1850, 1900), yearSpan(null, null)]).toEqual(['1850', '1850–1900', ''])
    expect(typeCounts({ DEAT: 1, BIRT: 3 }, (t) => t.toLowerCase())).toBe('birt 3 · deat 1')
  })
})
