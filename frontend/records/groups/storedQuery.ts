import type { PersonQuery } from '@/records/personQueries/personQuery'
import { InvalidQueryError, readStoredQuery, validateQuery, type QueryCheck } from '@/records/personQueries/validateQuery'

/**
 * The stored query of a query group, checked as it is read (it may have come from a hub
 * or an older program); null for a group that is worked out from its member rows.
 */
export function storedQuery(kind: unknown, queryJson: unknown): QueryCheck | null {
  return kind === 'query' && typeof queryJson === 'string' ? readStoredQuery(queryJson) : null
}

/** The query as a group stores it: checked and cleaned, so a group never keeps one it cannot run. */
export function queryJsonToStore(query: PersonQuery): string {
  const check = validateQuery(query)
  if (!check.ok) throw new InvalidQueryError(check.problems)
  return JSON.stringify(check.ast)
}
