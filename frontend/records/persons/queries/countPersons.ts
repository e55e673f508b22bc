import type { TreeDb } from '@/tree/TreeDb'
import { personFilter } from './personListSource'

/** The number of persons the list shows under the filter. */
export async function countPersons(db: Pick<TreeDb, 'query'>, filter?: string, ids?: readonly string[]): Promise<number> {
  const { where, params } = personFilter({ filter, ids }, 'k.person_id')
  const sql = where === '' ? 'SELECT COUNT(*) AS n FROM persons' : `SELECT COUNT(*) AS n FROM person_list_keys k ${where}`
  const [row] = await db.query<{ n: number }>(sql, params)
  return row?.n ?? 0
}
