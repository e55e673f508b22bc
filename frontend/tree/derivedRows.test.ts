import { afterEach, describe, expect, it } from 'vitest'
import { ContributionError } from '@/shell/contributions/orderedRegistry'
import {
  derivedRebuildStatements,
  derivedRows,
  derivedRowsOrder,
  derivedUpdateStatements,
  viewUpdateStatements,
  type DerivedRows,
  type TouchedRow,
} from './derivedRows'

/** Derived rows whose statements name the entry and what they were asked for. */
function keeper(name: string, readInViews: boolean): DerivedRows {
  return {
    update: (rows) => rows.map(({ table, row }) => ({ sql: `${name} ${table}`, params: [String(row.id)] })),
    rebuild: () => [{ sql: `${name} anew` }],
    readInViews,
  }
}

const rows: TouchedRow[] = [{ table: 'persons', row: { id: 'p1' } }, { table: 'names', row: { id: 'n1', person_id: 'p1' } }]

afterEach(() => derivedRowsOrder.forEach((id) => derivedRows.withdraw(id)))

describe('the derived rows', () => {
  it('come in their fixed order, whatever order the rooms registered in', () => {
    derivedRows.contribute('persons.listKeys', keeper('keys', true), 'records')
    derivedRows.contribute('search.index', keeper('index', false), 'search')
    expect(derivedUpdateStatements(rows)).toEqual([
      { sql: 'index persons', params: ['p1'] },
      { sql: 'index names', params: ['n1'] },
      { sql: 'keys persons', params: ['p1'] },
      { sql: 'keys names', params: ['n1'] },
    ])
    expect(derivedRebuildStatements()).toEqual([{ sql: 'index anew' }, { sql: 'keys anew' }])
  })

  it('refresh in a view of an earlier moment only what such a view reads', () => {
    derivedRows.contribute('search.index', keeper('index', false), 'search')
    derivedRows.contribute('persons.listKeys', keeper('keys', true), 'records')
    expect(viewUpdateStatements(rows)).toEqual([{ sql: 'keys persons', params: ['p1'] }, { sql: 'keys names', params: ['n1'] }])
  })

  it('give no statements while no room has registered', () => {
    expect(derivedUpdateStatements(rows)).toEqual([])
    expect(derivedRebuildStatements()).toEqual([])
  })

  it('refuse a second registration of the same rows and rows outside the order', () => {
    derivedRows.contribute('search.index', keeper('index', false), 'search')
    expect(() => derivedRows.contribute('search.index', keeper('again', false), 'maps')).toThrow(
      new ContributionError('maps contributes "search.index" to the derived rows, which search already did'),
    )
    expect(() => derivedRows.contribute('places.coordinates', keeper('coordinates', false), 'maps')).toThrow(ContributionError)
    expect(derivedRebuildStatements()).toEqual([{ sql: 'index anew' }])
  })
})
