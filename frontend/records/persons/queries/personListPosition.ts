import type { TreeDb } from '@/tree/TreeDb'
import { personListFrom } from './listPersons'
import { nameOrderedPosition } from './nameOrderedPage'
import { defaultPersonSort, personFilter, personOrder, type PersonListScope } from './personListSource'

/** The 0-based place of the person in the list under the filter and sort, or -1 when it is not listed. */
export async function personListPosition(db: Pick<TreeDb, 'query'>, personId: string, scope: PersonListScope = {}): Promise<number> {
  const order = personOrder(scope.sort)
  if ((scope.sort ?? defaultPersonSort).column === 'name') return nameOrderedPosition(db, personId, scope)
  const { where, params } = personFilter(scope)
  const [row] = await db.query<{ position: number }>(
    `SELECT position FROM (SELECT p.id, ROW_NUMBER() OVER (ORDER BY ${order}) - 1 AS position ${personListFrom} ${where}) WHERE id = ?`,
    [...params, personId],
  )
  return row?.position ?? -1
}
