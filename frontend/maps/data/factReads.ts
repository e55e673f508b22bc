// The facts a map filter keeps, read straight from `facts`, for the place groupings and the
// person list: they test the living rule per fact instead of through the scope's list of
// every fact and person, and so walk the place index with every column they need at hand.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { MapFilter, MapQueryOptions } from './mapFilter'
import { partCondition } from './readParts'
import { factYearSql, mapPersonSets } from './scopeQuery'

type Db = Pick<TreeDb, 'query'>

export type PlaceTypeGroup = [placeId: string, type: string, facts: number, firstYear: number | null, lastYear: number | null]

interface FactTerms {
  /** The id lists the terms read, as common table expressions. */
  lists: string[]
  listParams: SqlValue[]
  /** Whether a person of the scope, not switched off. */
  shown: (person: string) => string
  /** Whether a person the living rule leaves alone; an absent partner is. */
  clear: (person: string) => string
  /** The placed facts of the years and types of the filter. */
  factCondition: string
  factParams: SqlValue[]
}

async function factTerms(db: Db, filter: MapFilter, options: MapQueryOptions): Promise<FactTerms> {
  const { hidden, scopeIds } = await mapPersonSets(db, filter, options)
  const lists: string[] = []
  const listParams: SqlValue[] = []
  const list = (name: string, ids: Iterable<string>) => {
    lists.push(`${name}(id) AS (SELECT value FROM json_each(?))`)
    listParams.push(JSON.stringify([...ids]))
  }
  const excluded = filter.excludePersons && filter.excludePersons.length > 0 ? filter.excludePersons : null
  if (hidden.size > 0) list('hidden', hidden)
  if (scopeIds !== null) list('chosen', scopeIds)
  if (excluded) list('left_out', excluded)

  const conditions = ['f.place_id IS NOT NULL']
  const factParams: SqlValue[] = []
  if (filter.fromYear != null) {
    conditions.push(`${factYearSql} >= ?`)
    factParams.push(filter.fromYear)
  }
  if (filter.toYear != null) {
    conditions.push(`${factYearSql} <= ?`)
    factParams.push(filter.toYear)
  }
  if (filter.types && filter.types.length > 0) {
    conditions.push('f.type IN (SELECT value FROM json_each(?))')
    factParams.push(JSON.stringify(filter.types))
  }
  return {
    lists,
    listParams,
    shown: (person) =>
      [scopeIds !== null ? `${person} IN (SELECT id FROM chosen)` : '', excluded ? `${person} NOT IN (SELECT id FROM left_out)` : ''].filter(Boolean).join(' AND ') || '1',
    clear: (person) => (hidden.size > 0 ? `(${person} IS NULL OR ${person} NOT IN (SELECT id FROM hidden))` : '1'),
    factCondition: conditions.join(' AND '),
    factParams,
  }
}

/**
 * Facts per place and type, one read per part of the places `bounds` cut. A person's fact
 * counts for a person shown, a shared fact while one partner is shown, and neither while
 * one of its persons is protected.
 */
export async function placeTypeGroupsQueries(db: Db, filter: MapFilter, options: MapQueryOptions, bounds: readonly string[]): Promise<{ sql: string; params: SqlValue[] }[]> {
  const { lists, listParams, shown, clear, factCondition, factParams } = await factTerms(db, filter, options)
  const partner = (column: string) => `(r.${column} IS NOT NULL AND ${shown(`r.${column}`)})`
  const sharedKept = `EXISTS (SELECT 1 FROM relationships r WHERE r.id = f.owner_id AND (${partner('person1_id')} OR ${partner('person2_id')}) AND ${clear('r.person1_id')} AND ${clear('r.person2_id')})`
  const kept = `CASE f.owner_type WHEN 'person' THEN ${clear('f.owner_id')} AND ${shown('f.owner_id')} WHEN 'relationship' THEN ${sharedKept} ELSE 0 END`
  return Array.from({ length: bounds.length + 1 }, (_, part) => {
    const range = partCondition('f.place_id', bounds, part)
    return {
      sql: `${lists.length > 0 ? `WITH ${lists.join(', ')} ` : ''}SELECT f.place_id, f.type, COUNT(*), MIN(${factYearSql}), MAX(${factYearSql}) FROM facts f WHERE ${factCondition} AND ${kept} AND ${range.sql} GROUP BY f.place_id, f.type`,
      params: [...listParams, ...factParams, ...range.params],
    }
  })
}

/**
 * The kept placed facts as `placed(place_id, pid)`, one row per fact and person as in the
 * scope, for a read to finish with its own SELECT. A read grouping by place walks the place
 * index, which holds every column the rows need; one grouping by person walks the owner
 * index, whose order spares it the sort of every row.
 */
export async function placedPersonsQuery(db: Db, filter: MapFilter, options: MapQueryOptions, walk: 'byPlace' | 'byPerson'): Promise<{ sql: string; params: SqlValue[] }> {
  const { lists, listParams, shown, clear, factCondition, factParams } = await factTerms(db, filter, options)
  // '+' keeps the owner type from the owner index.
  const ownerType = walk === 'byPlace' ? '+f.owner_type' : 'f.owner_type'
  const shared = (column: string, other: string) =>
    `SELECT f.place_id, r.${column} FROM facts f JOIN relationships r ON r.id = f.owner_id WHERE ${factCondition} AND ${ownerType} = 'relationship' AND r.${column} IS NOT NULL${other} AND ${shown(`r.${column}`)} AND ${clear('r.person1_id')} AND ${clear('r.person2_id')}`
  const rows = [
    `SELECT f.place_id, f.owner_id FROM facts f WHERE ${factCondition} AND ${ownerType} = 'person' AND ${clear('f.owner_id')} AND ${shown('f.owner_id')}`,
    shared('person1_id', ''),
    // A relationship with one person on both sides gives that person its facts once.
    shared('person2_id', ' AND r.person2_id IS NOT r.person1_id'),
  ]
  return {
    sql: `WITH ${[...lists, `placed(place_id, pid) AS (${rows.join(' UNION ALL ')})`].join(', ')} `,
    params: [...listParams, ...factParams, ...factParams, ...factParams],
  }
}
