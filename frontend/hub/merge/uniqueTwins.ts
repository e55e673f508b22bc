// Rows that the tree keeps unique on more than their key: two devices can each add
// the same one under their own id, and the second insert would fail the merge at
// every pull from then on. Such a row is taken in once.
import { ownValue } from '@/shell/lib/ownValue'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { RowCache } from './RowCache'

const uniqueColumns: Readonly<Record<string, readonly string[]>> = {
  name_variants: ['kind', 'canonical', 'variant'],
  parent_child: ['child_id', 'parent_id'],
  validation_exceptions: ['rule_id', 'target_type', 'target_id'],
}

// As the database compares them: null never equals anything.
const sameUnique = (columns: readonly string[], a: Row, b: Row) =>
  columns.every((column) => a[column] !== null && a[column] !== undefined && String(a[column]) === String(b[column]))

/** Whether the row already stands in the merged tree under another id. */
export async function takenByAnother(db: Pick<TreeDb, 'query'>, cache: RowCache, table: string, row: Row): Promise<boolean> {
  const columns = ownValue(uniqueColumns, table)
  if (!columns) return false
  const isTwin = (other: Row | null) => other !== null && other.id !== row.id && sameUnique(columns, row, other)
  if (cache.known(table).some(isTwin)) return true
  // The table and column names are the program's own.
  const stored = await db.query(`SELECT id FROM ${table} WHERE ${columns.map((column) => `${column} = ?`).join(' AND ')} AND id <> ?`, [
    ...columns.map((column) => row[column] ?? null),
    row.id ?? null,
  ])
  for (const { id } of stored) if (isTwin(await cache.get(table, String(id)))) return true
  return false
}
