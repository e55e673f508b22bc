// The list sorted by name, read from the names in index order, so that a page costs
// about its own rows rather than the whole tree: each person's list name, and, as
// long as no words are asked for, the persons without any name (whose key is empty).
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { filterTerms, personFilter, type PersonListScope } from './personListSource'

const isListName = 'n.id = (SELECT n2.id FROM names n2 WHERE n2.person_id = n.person_id ORDER BY n2.is_primary DESC, n2.sort_order LIMIT 1)'

const and = (where: string, condition: string) => (where === '' ? `WHERE ${condition}` : `${where} AND ${condition}`)

/** The list's persons in name order as a query with its parameters: `id` with the keys `k1` and `k2`. */
function nameOrderedSource(scope: PersonListScope): { sql: string; params: SqlValue[]; order: string } {
  const dir = scope.sort?.dir === 'desc' ? 'DESC' : 'ASC'
  const named = personFilter(scope, 'n.person_id')
  const words = filterTerms(scope.filter).length > 0
  // Words are matched anywhere in a name, which no index serves: a plain scan of the
  // names, with the few matches sorted, beats walking the order index row by row.
  const names = words ? 'names n NOT INDEXED' : 'names n'
  const arms = [`SELECT n.person_id AS id, COALESCE(n.sort_as, n.surname) AS k1, n.given AS k2 FROM ${names} ${and(named.where, isListName)}`]
  const params: SqlValue[] = [...named.params]
  if (!words) {
    const nameless = personFilter({ ids: scope.ids })
    arms.push(`SELECT p.id, NULL, NULL FROM persons p ${and(nameless.where, 'NOT EXISTS (SELECT 1 FROM names x WHERE x.person_id = p.id)')}`)
    params.push(...nameless.params)
  }
  return { sql: arms.join(' UNION ALL '), params, order: `k1 COLLATE NOCASE ${dir}, k2 COLLATE NOCASE ${dir}, id` }
}

/** The ids of one page of the list in name order. */
export async function nameOrderedIds(db: Pick<TreeDb, 'query'>, scope: PersonListScope, limit: number, offset: number): Promise<string[]> {
  const { sql, params, order } = nameOrderedSource(scope)
  const rows = await db.query<{ id: string }>(`${sql} ORDER BY ${order} LIMIT ? OFFSET ?`, [...params, limit, offset])
  return rows.map((row) => row.id)
}

/**
 * The 0-based place of the person in the list in name order, or -1: the number of
 * listed persons whose keys come before the person's own.
 */
export async function nameOrderedPosition(db: Pick<TreeDb, 'query'>, personId: string, scope: PersonListScope): Promise<number> {
  const { sql, params } = nameOrderedSource(scope)
  const [own] = await db.query<{ k1: SqlValue; k2: SqlValue }>(`SELECT k1, k2 FROM (${sql}) WHERE id = ?`, [...params, personId])
  if (!own) return -1
  const desc = scope.sort?.dir === 'desc'
  // NULL keys come first ascending and last descending; equal keys are ordered by id.
  const nocase = (column: string) => `${column} COLLATE NOCASE`
  const before = (column: string) =>
    desc ? `((${column} IS NOT NULL AND ? IS NULL) OR ${nocase(column)} > ?)` : `((${column} IS NULL AND ? IS NOT NULL) OR ${nocase(column)} < ?)`
  const same = (column: string) => `${nocase(column)} IS ?`
  const [row] = await db.query<{ n: number }>(
    `SELECT COUNT(*) AS n FROM (${sql}) WHERE ${before('k1')} OR (${same('k1')} AND (${before('k2')} OR (${same('k2')} AND id < ?)))`,
    [...params, own.k1, own.k1, own.k1, own.k2, own.k2, own.k2, personId],
  )
  return row?.n ?? -1
}
