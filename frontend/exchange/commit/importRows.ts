// The rows of an import as they are written: without working keys ("__…") and
// without keys that hold no value, and as compact insert statements.
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { checkIdentifier } from '@/tree/tables'
import type { ImportRow, ValueRuns } from '../import'

type ImportedRow = Readonly<Record<string, SqlValue | undefined>>

/**
 * A direct batch holds at most this many rows, and stops taking rows once their texts
 * reach BATCH_TEXT characters. Every batch is one call and one transaction: large
 * batches keep the number of round trips small, the text bound keeps a batch of long
 * notes well within what one call may carry.
 */
export const BATCH_ROWS = 5000
export const BATCH_TEXT = 4_000_000

/** Whether a key is a stored column: working keys begin with "__". */
export const storedColumn = (key: string) => !key.startsWith('__')
const isStoredKey = (key: string, value: unknown) => value !== undefined && storedColumn(key)

/** The row as stored: keys beginning with "__" and keys without value left out. */
export function storedRow(row: ImportRow): Row {
  const stored: Row = {}
  for (const key in row) {
    const value = row[key]
    if (isStoredKey(key, value)) stored[key] = value
  }
  return stored
}

/**
 * Insert statements for the rows of one table, as stored: rows with the same
 * columns in a row share one statement that carries their values as parameter
 * rows, so the SQL text crosses the channel once. A million rows pass through
 * here in a large import, so each is read once, without a stored copy.
 */
export function insertRowsStatements(table: string, rows: readonly ImportedRow[]): Statement[] {
  checkIdentifier(table)
  const statements: Statement[] = []
  let columns: string[] = []
  let current: SqlValue[][] | null = null
  for (const row of rows) {
    const values: SqlValue[] = []
    let same = current !== null
    for (const key in row) {
      const value = row[key]
      if (!isStoredKey(key, value)) continue
      if (same && columns[values.length] !== key) same = false
      values.push(value as SqlValue)
    }
    if (!same || values.length !== columns.length) {
      columns = Object.keys(row).filter((key) => isStoredKey(key, row[key]))
      columns.forEach(checkIdentifier)
      current = []
      statements.push({ sql: insertSql(table, columns), rows: current })
    }
    current!.push(values)
  }
  return statements
}

/** A batch of a direct import: its insert statements and the rows they write. */
export interface InsertBatch {
  statements: Statement[]
  count: number
}

function insertSql(table: string, columns: readonly string[]): string {
  return `INSERT INTO ${table} (${columns.join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`
}

/**
 * Batches of a packed table's rows, as `importBatches` cuts them and with the statements
 * `insertRowsStatements` makes of them, made from each chunk's runs of rows with the same
 * columns: no object per row on the way.
 */
export function* packedInsertBatches(table: string, chunks: Iterable<ValueRuns>): Generator<InsertBatch> {
  checkIdentifier(table)
  for (const runs of chunks) {
    let statements: Statement[] = []
    let count = 0
    let text = 0
    for (const { columns, rows } of runs) {
      columns.forEach(checkIdentifier)
      const sql = insertSql(table, columns)
      let current: SqlValue[][] | null = null
      for (const values of rows) {
        if (count > 0 && batchIsFull(count, text)) {
          yield { statements, count }
          ;[statements, count, text, current] = [[], 0, 0, null]
        }
        if (current === null) statements.push({ sql, rows: (current = []) })
        current.push(values)
        count++
        for (const value of values) text += valueLength(value)
      }
    }
    if (count > 0) yield { statements, count }
  }
}

/** Whether a batch of `count` rows whose stored values hold `text` characters takes no more rows. */
const batchIsFull = (count: number, text: number) => count === BATCH_ROWS || text >= BATCH_TEXT

/** What a stored value counts towards BATCH_TEXT. */
const valueLength = (value: SqlValue) => (typeof value === 'string' ? value.length : 8)

function textLength(row: ImportedRow): number {
  let length = 0
  for (const key in row) {
    const value = row[key]
    if (isStoredKey(key, value)) length += valueLength(value as SqlValue)
  }
  return length
}

/** As `importBatches`, and the rows of each batch leave the list once the next batch is asked for. */
export function* releasedBatches(rows: (ImportRow | undefined)[]): Generator<ImportRow[]> {
  let from = 0
  for (const batch of importBatches(rows as ImportRow[])) {
    yield batch
    rows.fill(undefined, from, from + batch.length)
    from += batch.length
  }
}

/** The rows of one table cut into the batches of a direct import, in order. */
export function* importBatches<T extends ImportedRow>(rows: readonly T[]): Generator<T[]> {
  let start = 0
  let text = 0
  for (let at = 0; at < rows.length; at++) {
    if (at > start && batchIsFull(at - start, text)) {
      yield rows.slice(start, at)
      start = at
      text = 0
    }
    text += textLength(rows[at])
  }
  if (rows.length > start) yield rows.slice(start)
}
