// Large reads as one array of arrays. The channel turns every result row into an
// object of its own, which dominates reading a whole big table; the back end writes
// the rows as arrays instead, which come across as a single value parsed once.
// Handles that only know `query` get the rows packed by SQLite into one text.
import type { SqlValue } from './sql'
import type { TreeDb } from './TreeDb'

/**
 * The rows of "SELECT <columns> <rest>" as arrays of their column values, in column order.
 * `columns` and `rest` are fixed SQL text; values go in `params`. BLOB columns cannot
 * be packed, and the array keeps no order: a caller that needs one packs a rank.
 */
export async function queryPacked<T extends readonly SqlValue[]>(
  db: Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>,
  columns: string,
  rest: string,
  params: SqlValue[] = [],
): Promise<T[]> {
  if (db.queryRows) return db.queryRows<T>(`SELECT ${columns} ${rest}`, params)
  const [row] = await db.query<{ packed: string }>(`SELECT json_group_array(json_array(${columns})) AS packed ${rest}`, params)
  return JSON.parse(row.packed) as T[]
}
