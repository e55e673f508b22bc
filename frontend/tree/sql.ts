// The shapes that travel between the front end and the back end's `query` and
// `execute_batch` commands.

/** A value bound to a positional parameter or read back from a column. */
export type SqlValue = null | boolean | number | string

/**
 * One SQL statement with its positional parameters; or, with `rows`, one statement
 * run once for each parameter row (the compact form of many inserts alike).
 */
export interface Statement {
  sql: string
  params?: SqlValue[]
  rows?: SqlValue[][]
}

/** One result row: column name to value. */
export type Row = Record<string, SqlValue>

/** What the back end reports for each statement of a batch, in statement order. */
export interface BatchResult {
  rows_affected: number
  last_insert_rowid: number
}
