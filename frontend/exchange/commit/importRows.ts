// The rows of an import as they are written: without working keys ("__…") and
// without keys that hold no value, and as compact insert statements.
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { checkIdentifier } from '@/tree/tables'
import type { ImportRow } from '../import'

/** The row as stored: keys beginning with "__" and keys without value left out. */
export function storedRow(row: ImportRow): Row {
  const stored: Row = {}
  for (const key in row) {
    const value = row[key]
    if (!key.startsWith('__') && value !== undefined) stored[key] = value
  }
  return stored
}

/**
 * Insert statements for the rows of one table: rows with the same columns in a
 * row share one statement that carries their values as parameter rows, so the
 * SQL text crosses the channel once.
 */
export function insertRowsStatements(table: string, rows: readonly Row[]): Statement[] {
  checkIdentifier(table)
  const statements: Statement[] = []
  let columnsKey = ''
  let current: SqlValue[][] | null = null
  for (const row of rows) {
    const columns = Object.keys(row)
    const key = columns.join(',')
    if (current === null || key !== columnsKey) {
      columns.forEach(checkIdentifier)
      current = []
      columnsKey = key
      statements.push({ sql: `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`, rows: current })
    }
    current.push(columns.map((column) => row[column]))
  }
  return statements
}
