// The list under a filter's words, in any order but by name: the words are matched by a
// scan of every person's keys, and the few matches are sorted anew for each page.
import type { TreeDb } from '@/tree/TreeDb'
import { keyJoins, personFilter, personOrder, type PersonListScope } from './personListSource'

/** The ids of one page of the list, in its order. */
export async function unkeyedOrderIds(db: Pick<TreeDb, 'query'>, scope: PersonListScope, limit: number, offset: number): Promise<string[]> {
  const { where, params } = personFilter(scope)
  const rows = await db.query<{ id: string }>(`SELECT p.id FROM persons p ${keyJoins(scope)} ${where} ORDER BY ${personOrder(scope.sort)} LIMIT ? OFFSET ?`, [...params, limit, offset])
  return rows.map((row) => row.id)
}
