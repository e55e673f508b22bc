// Builders that turn a row, a patch or a key into one statement with positional
// parameters. Table and column names pass `checkIdentifier`; values never enter
// the SQL text.
import type { Row, Statement } from './sql'
import { parseRowKey } from './rowKeys'
import { checkIdentifier, keyColumns } from './tables'

/** "<column> = ?" for each key column of the table, joined with " AND ". */
export function keyWhereClause(table: string): string {
  return keyColumns(table)
    .map((column) => `${checkIdentifier(column)} = ?`)
    .join(' AND ')
}

function checkedColumns(row: Row): string[] {
  return Object.keys(row).map(checkIdentifier)
}

export function insertStatement(table: string, row: Row): Statement {
  checkIdentifier(table)
  const columns = checkedColumns(row)
  return {
    sql: `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    params: columns.map((column) => row[column]),
  }
}

/** The insert, or on a key conflict an update of the row's other columns. */
export function upsertStatement(table: string, row: Row): Statement {
  const insert = insertStatement(table, row)
  const keys = keyColumns(table)
  const others = Object.keys(row).filter((column) => !keys.includes(column))
  const action =
    others.length === 0
      ? 'DO NOTHING'
      : `DO UPDATE SET ${others.map((column) => `${column} = excluded.${column}`).join(', ')}`
  return { sql: `${insert.sql} ON CONFLICT (${keys.join(', ')}) ${action}`, params: insert.params }
}

/** The update of the patch's non-key columns, or null when the patch has none. */
export function updateStatement(table: string, key: string, patch: Row): Statement | null {
  checkIdentifier(table)
  const keys = keyColumns(table)
  const columns = checkedColumns(patch).filter((column) => !keys.includes(column))
  if (columns.length === 0) return null
  return {
    sql: `UPDATE ${table} SET ${columns.map((column) => `${column} = ?`).join(', ')} WHERE ${keyWhereClause(table)}`,
    params: [...columns.map((column) => patch[column]), ...parseRowKey(table, key)],
  }
}

export function deleteStatement(table: string, key: string): Statement {
  checkIdentifier(table)
  return { sql: `DELETE FROM ${table} WHERE ${keyWhereClause(table)}`, params: parseRowKey(table, key) }
}
