// Large reads as one JSON text. The channel turns every result row into an object
// of its own, which dominates reading a whole big table; SQLite can pack the rows
// into one array of arrays instead, which comes across as a single value.
import type { SqlValue } from './sql'
import type { TreeDb } from './TreeDb'

/**
 * The rows of "SELECT <columns> <rest>" as arrays of their column values, in column order.
 * `columns` and `rest` are fixed SQL text; values go in `params`. BLOB columns cannot
 * be packed, and the array keeps no order: a caller that needs one packs a rank.
 */
export async function queryPacked<T extends readonly SqlValue[]>(
  db: Pick<TreeDb, 'query'>,
  columns: string,
  rest: string,
  params: SqlValue[] = [],
): Promise<T[]> {
  const [row] = await db.query<{ packed: string }>(`SELECT json_group_array(json_array(${columns})) AS packed ${rest}`, params)
  return JSON.parse(row.packed) as T[]
}
