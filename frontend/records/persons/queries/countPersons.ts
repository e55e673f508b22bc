import type { TreeDb } from '@/tree/TreeDb'
import { listNameJoin, personFilter, type PersonListScope } from './personListSource'

/** The number of persons the list shows under the filter. */
export async function countPersons(db: Pick<TreeDb, 'query'>, filter?: string, ids?: readonly string[]): Promise<number> {
  const { where, params } = personFilter({ filter, ids })
  const sql = where === '' ? 'SELECT COUNT(*) AS n FROM persons' : `SELECT COUNT(*) AS n FROM persons p ${listNameJoin} ${where}`
  const [row] = await db.query<{ n: number }>(sql, params)
  return row?.n ?? 0
}
