import type { TreeDb } from '@/tree/TreeDb'
import { nameOrderedPosition } from './nameOrderedPage'
import { defaultPersonSort, filterTerms, keyJoins, personFilter, personOrder, type PersonListScope } from './personListSource'
import { keyedOrderOf, keyedOrderPosition } from './keyedOrderPage'

/** The 0-based place of the person in the list under the filter and sort, or -1 when it is not listed. */
export async function personListPosition(db: Pick<TreeDb, 'query'>, personId: string, scope: PersonListScope = {}): Promise<number> {
  if ((scope.sort ?? defaultPersonSort).column === 'name') return nameOrderedPosition(db, personId, scope)
  const unfiltered = filterTerms(scope.filter).length === 0
  const keyed = keyedOrderOf(scope.sort)
  if (keyed && unfiltered) return keyedOrderPosition(db, keyed, personId, scope)
  const { where, params } = personFilter(scope)
  const [row] = await db.query<{ position: number }>(
    `SELECT position FROM (SELECT p.id, ROW_NUMBER() OVER (ORDER BY ${personOrder(scope.sort)}) - 1 AS position FROM persons p ${keyJoins(scope)} ${where}) WHERE id = ?`,
    [...params, personId],
  )
  return row?.position ?? -1
}
