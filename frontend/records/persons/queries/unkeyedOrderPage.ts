// The list in an order without stored keys (birth place, sex, children, last change, and
// any order under a filter's words): the persons are sorted anew for each page. A page
// near the end of the list is sorted for from the end, where a sort keeps only the
// rows up to the page instead of every row before it; not by the last change, whose
// one stamp for all persons of an import made that slower than a whole sort
// (1,000,000 persons: 490 against 310 ms).
import type { TreeDb } from '@/tree/TreeDb'
import { FROM_END_BEYOND, pageFromEnd } from './pageFromEnd'
import { filterTerms, keyJoins, personFilter, personOrder, type PersonListScope } from './personListSource'

/** The ids of one page of the list, in its order. */
export async function unkeyedOrderIds(db: Pick<TreeDb, 'query'>, scope: PersonListScope, limit: number, offset: number, beyond = FROM_END_BEYOND): Promise<string[]> {
  const { where, params } = personFilter(scope)
  const from = `FROM persons p ${keyJoins(scope)} ${where}`
  const picked = (backwards: boolean, page: { limit: number; offset: number }) =>
    db.query<{ id: string }>(`SELECT p.id ${from} ORDER BY ${personOrder(scope.sort, backwards)} LIMIT ? OFFSET ?`, [...params, page.limit, page.offset])
  // Words are matched by a scan of every person's keys, which a count would make twice;
  // without them the scope names persons alone, and the joins of the order add no rows.
  if (offset >= beyond && filterTerms(scope.filter).length === 0 && scope.sort?.column !== 'updated') {
    const [counted] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n FROM persons p ${where}`, params)
    const backwards = pageFromEnd(counted?.n ?? 0, limit, offset)
    if (backwards) return (await picked(true, backwards)).map((row) => row.id).reverse()
  }
  return (await picked(false, { limit, offset })).map((row) => row.id)
}
