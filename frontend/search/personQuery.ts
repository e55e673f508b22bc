// Stored person queries, as query groups keep them, and their evaluation into
// person ids in name order. The conditions understood so far are few; each new
// field is one more case of `conditionSql`.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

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

export const personQueryLimit = 10_000

interface SqlCondition {
  sql: string
  params: SqlValue[]
}

function conditionSql(condition: PersonQueryCondition): SqlCondition {
  const { field, op, value } = condition
  if (field === 'sex' && (op === 'eq' || op === 'ne') && typeof value === 'string') {
    return { sql: op === 'eq' ? 'p.sex = ?' : 'p.sex <> ?', params: [value] }
  }
  throw new Error(`person query cannot be run: condition ${JSON.stringify(field)} ${JSON.stringify(op)} is not known`)
}

function isQuery(value: unknown): value is PersonQuery {
  return typeof value === 'object' && value !== null && Array.isArray((value as PersonQuery).conditions)
}

/**
 * The ids of the persons the query selects, at most `limit`, ordered by the surname and then
 * the given name of each person's list name, lower-cased. No condition selects everyone.
 */
export async function runPersonQuery(db: Pick<TreeDb, 'query'>, query: PersonQuery, limit = personQueryLimit): Promise<string[]> {
  if (!isQuery(query)) throw new Error('person query cannot be run: not a query')
  const conditions = query.conditions.map(conditionSql)
  const where = conditions.length === 0 ? '1' : conditions.map(({ sql }) => `(${sql})`).join(query.match === 'any' ? ' OR ' : ' AND ')
  const rows = await db.query<{ id: string }>(
    'SELECT p.id FROM persons p ' +
      'LEFT JOIN names n ON n.id = (SELECT id FROM names WHERE person_id = p.id ORDER BY is_primary DESC, sort_order, id LIMIT 1) ' +
      `WHERE ${where} ORDER BY lower(n.surname), lower(n.given), p.id LIMIT ?`,
    [...conditions.flatMap(({ params }) => params), limit],
  )
  return rows.map((row) => row.id)
}
