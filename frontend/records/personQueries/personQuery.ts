// Person queries: the stored form a query group keeps, and their evaluation into person
// ids in name order, all in one SQL statement.
import { listNameJoin } from '@/records/persons/queries/personListSource'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { querySql } from './querySql'

export interface PersonQueryCondition {
  field: string
  op: string
  value: unknown
  generations?: number | null
}

export interface PersonQuery {
  match: 'all' | 'any'
  conditions: PersonQueryCondition[]
}

export const emptyQuery = (): PersonQuery => ({ match: 'all', conditions: [] })

export const personQueryLimit = 10_000

/** A limit that lets every matching person through: SQLite takes a negative limit as none. */
export const everyPerson = -1

function checkedQuery(query: PersonQuery): PersonQuery {
  if (typeof query !== 'object' || query === null) throw new Error('person query cannot be run: not a query')
  return query
}

/**
 * The ids of the persons the query selects, at most `limit`, ordered by the surname and then
 * the given name of each person's list name, lower-cased; persons without a name first. No
 * condition selects everyone. A query of unknown shape is refused before anything runs.
 */
export async function runQuery(db: Pick<TreeDb, 'query'>, query: PersonQuery, limit = personQueryLimit): Promise<string[]> {
  const where = await querySql(db, checkedQuery(query))
  // Packed into one value with each id's place in the order: thousands of ids cross the
  // channel far faster as one value than as a row each.
  const rows = await queryPacked<[id: string, rank: number]>(
    db,
    'id, rank',
    'FROM (SELECT p.id AS id, ' +
      "row_number() OVER (ORDER BY lower(coalesce(n.surname, '')), lower(coalesce(n.given, '')), p.id) AS rank " +
      `FROM persons p ${listNameJoin} WHERE ${where.sql} ORDER BY rank LIMIT ?)`,
    [...where.params, limit],
  )
  return rows.sort((a, b) => a[1] - b[1]).map(([id]) => id)
}

/** The name the group reads and the person list's filter have long used for `runQuery`. */
export const runPersonQuery = runQuery

/** How many ids `runQuery` would give, without ordering them. */
export async function countQuery(db: Pick<TreeDb, 'query'>, query: PersonQuery, limit = personQueryLimit): Promise<number> {
  const where = await querySql(db, checkedQuery(query))
  const [row] = await db.query<{ count: number }>(`SELECT COUNT(*) AS count FROM (SELECT 1 FROM persons p WHERE ${where.sql} LIMIT ?)`, [...where.params, limit])
  return row.count
}
