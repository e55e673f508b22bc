// The placed facts a map filter keeps, as two common table expressions, `ev` (one row per
// fact and person) and `kept`, that every map read finishes with its own SELECT.
import { groupMemberIds } from '@/records/groups/queries/groupMemberIds'
import { protectedPersonIds } from '@/records/privacy'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { MapFilter, MapQueryOptions, MapScope } from './mapFilter'

type Db = Pick<TreeDb, 'query'>

/** The year of a fact's first date; free-text dates and dates without one have none. */
export const factYearSql = "CASE WHEN f.date1 GLOB '[0-9][0-9][0-9][0-9]*' THEN CAST(substr(f.date1, 1, 4) AS INTEGER) END"

// Id lists travel as one JSON text, so the statement does not grow with them.
const inList = (column: string) => `${column} IN (SELECT value FROM json_each(?))`

/** The persons of the scope; null for the whole tree. */
export async function scopePersonIds(db: Db, scope: MapScope | null | undefined): Promise<string[] | null> {
  if (!scope || scope.kind === 'all') return null
  const id = scope.id ?? ''
  switch (scope.kind) {
    case 'person':
      return [id]
    case 'group':
      return groupMemberIds(db, id)
    case 'ancestors':
      if (scope.generations != null) {
        const rows = await db.query<{ id: string }>(
          'WITH RECURSIVE up(id, depth) AS (SELECT ?, 0 UNION SELECT pc.parent_id, up.depth + 1 FROM parent_child pc JOIN up ON pc.child_id = up.id WHERE up.depth < ?) SELECT DISTINCT id FROM up',
          [id, Math.max(0, Math.floor(scope.generations))],
        )
        return rows.map((row) => row.id)
      }
      return walk(db, id, 'child_id', 'parent_id')
    case 'descendants':
      return walk(db, id, 'parent_id', 'child_id')
  }
}

// UNION, not UNION ALL: a loop in the data ends the walk.
async function walk(db: Db, id: string, from: 'child_id' | 'parent_id', to: 'child_id' | 'parent_id'): Promise<string[]> {
  const rows = await db.query<{ id: string }>(
    `WITH RECURSIVE kin(id) AS (SELECT ? UNION SELECT pc.${to} FROM parent_child pc JOIN kin ON pc.${from} = kin.id) SELECT id FROM kin`,
    [id],
  )
  return rows.map((row) => row.id)
}

/** The persons whose facts the living rule leaves out: none when it is off. */
export async function hiddenPersonIds(db: Db, hideLiving: boolean | undefined, options: MapQueryOptions): Promise<ReadonlySet<string>> {
  if (hideLiving === false) return new Set<string>()
  return options.hidden ?? protectedPersonIds(db, { now: options.now })
}

/** The persons the living rule leaves out, and those of the scope (null for the whole tree). */
export async function mapPersonSets(db: Db, filter: MapFilter, options: MapQueryOptions): Promise<{ hidden: ReadonlySet<string>; scopeIds: string[] | null }> {
  const [hidden, scopeIds] = await Promise.all([hiddenPersonIds(db, filter.hideLiving, options), scopePersonIds(db, filter.scope)])
  return { hidden, scopeIds }
}

export async function mapScopeQuery(
  db: Db,
  filter: MapFilter,
  options: MapQueryOptions,
  placeId?: string,
): Promise<{ sql: string; params: SqlValue[] }> {
  const { hidden, scopeIds } = await mapPersonSets(db, filter, options)
  const placeCondition = placeId === undefined ? 'f.place_id IS NOT NULL' : 'f.place_id = ?'
  const placeParams = placeId === undefined ? [] : [placeId]
  const branch = (pid: string, join: string) =>
    `SELECT f.id AS fid, f.place_id, f.type, ${pid} AS pid, ${factYearSql} AS year FROM facts f ${join} AND ${placeCondition}`
  const ev = [
    branch('f.owner_id', "WHERE f.owner_type = 'person'"),
    branch('r.person1_id', "JOIN relationships r ON r.id = f.owner_id WHERE f.owner_type = 'relationship' AND r.person1_id IS NOT NULL"),
    // A relationship with one person on both sides gives that person its facts once, so
    // that a fact and a person make one row and the reads need not drop repeats.
    branch('r.person2_id', "JOIN relationships r ON r.id = f.owner_id WHERE f.owner_type = 'relationship' AND r.person2_id IS NOT NULL AND r.person2_id IS NOT r.person1_id"),
  ].join(' UNION ALL ')

  const conditions: string[] = []
  const params: SqlValue[] = [...placeParams, ...placeParams, ...placeParams]
  // A shared fact goes for both partners when one of them is protected.
  if (hidden.size > 0) {
    conditions.push(`fid NOT IN (SELECT fid FROM ev WHERE ${inList('pid')})`)
    params.push(JSON.stringify([...hidden]))
  }
  if (scopeIds !== null) {
    conditions.push(inList('pid'))
    params.push(JSON.stringify(scopeIds))
  }
  if (filter.fromYear != null) {
    conditions.push('year >= ?')
    params.push(filter.fromYear)
  }
  if (filter.toYear != null) {
    conditions.push('year <= ?')
    params.push(filter.toYear)
  }
  if (filter.types && filter.types.length > 0) {
    conditions.push(inList('type'))
    params.push(JSON.stringify(filter.types))
  }
  if (filter.excludePersons && filter.excludePersons.length > 0) {
    conditions.push(`pid NOT IN (SELECT value FROM json_each(?))`)
    params.push(JSON.stringify(filter.excludePersons))
  }
  const where = conditions.length > 0 ? ` WHERE ${conditions.join(' AND ')}` : ''
  return { sql: `WITH ev AS (${ev}), kept AS (SELECT * FROM ev${where}) `, params }
}
