// The text form of a row key, as the change log stores it in `row_id`: the value
// itself for a one-column key, a JSON array without spaces for a composite key.
import type { Row, SqlValue } from './sql'
import { keyColumns } from './tables'

export function rowKey(table: string, key: SqlValue | readonly SqlValue[]): string {
  const columns = keyColumns(table)
  const values = Array.isArray(key) ? (key as readonly SqlValue[]) : [key as SqlValue]
  if (values.length !== columns.length) {
    throw new Error(`${table} needs ${columns.length} key part(s), got ${values.length}`)
  }
  return columns.length === 1 ? String(values[0]) : JSON.stringify(values)
}

/** The key values of a row, each turned into text. */
export function rowKeyValues(table: string, row: Row): string[] {
  return keyColumns(table).map((column) => String(row[column]))
}

/** The row key of a row that is about to be inserted. */
export function rowKeyOf(table: string, row: Row): string {
  return rowKey(table, rowKeyValues(table, row))
}

/** The key values that a row key text stands for. */
export function parseRowKey(table: string, key: string): SqlValue[] {
  const columns = keyColumns(table)
  if (columns.length === 1) return [key]
  const values: unknown = JSON.parse(key)
  if (!Array.isArray(values) || values.length !== columns.length) {
    throw new Error(`${table} needs ${columns.length} key part(s), got ${key}`)
  }
  return values as SqlValue[]
}
