// Reads that take a list of ids bind each one as a parameter; SQLite caps how many
// one statement may bind, so long lists are read in parts.
import type { Row, SqlValue } from './sql'
import type { TreeDb } from './TreeDb'

/** Well below every SQLite build's parameter cap, leaving room for a statement's other parameters. */
export const idChunkSize = 500

export function chunked<T>(items: readonly T[], size = idChunkSize): T[][] {
  const parts: T[][] = []
  for (let start = 0; start < items.length; start += size) parts.push(items.slice(start, start + size))
  return parts
}

/** "?, ?, ?" for a list of the given length. */
export function placeholderList(count: number): string {
  return Array.from({ length: count }, () => '?').join(', ')
}

/**
 * Runs the query once per part of the ids and joins the rows in part order. `sqlFor`
 * gets the placeholder list of one part; `before` and `after` are bound around it.
 */
export async function queryByIds<T extends Row = Row>(
  db: Pick<TreeDb, 'query'>,
  ids: readonly SqlValue[],
  sqlFor: (placeholders: string) => string,
  before: SqlValue[] = [],
  after: SqlValue[] = [],
): Promise<T[]> {
  const rows: T[] = []
  for (const part of chunked(ids)) {
    rows.push(...(await db.query<T>(sqlFor(placeholderList(part.length)), [...before, ...part, ...after])))
  }
  return rows
}
