// SQLite binds at most 32,766 parameters in one statement; long id lists are cut
// into pieces that leave room for a statement's other parameters.
import type { Row, SqlValue } from './sql'
import type { TreeDb } from './TreeDb'

export const idsPerStatement = 32_000

/** The items in consecutive pieces of at most `size`. */
export function chunks<T>(items: readonly T[], size = idsPerStatement): T[][] {
  const pieces: T[][] = []
  for (let start = 0; start < items.length; start += size) pieces.push(items.slice(start, start + size))
  return pieces
}

/** "?, ?, ?": the placeholders of an IN list of `count` values. */
export function placeholders(count: number): string {
  return Array.from({ length: count }, () => '?').join(', ')
}

/**
 * Runs `sql(list)` once per piece of `ids`, where `list` is the placeholder text of
 * that piece, binding `before` ahead of the ids; gives every row of every piece.
 */
export async function queryByIds<T extends Row = Row>(
  db: Pick<TreeDb, 'query'>,
  sql: (list: string) => string,
  ids: readonly string[],
  before: SqlValue[] = [],
): Promise<T[]> {
  const rows: T[] = []
  for (const piece of chunks(ids)) rows.push(...(await db.query<T>(sql(placeholders(piece.length)), [...before, ...piece])))
  return rows
}
