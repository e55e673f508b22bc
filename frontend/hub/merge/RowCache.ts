// The tree as a merge leaves it, row by row: each row is read from the database at
// most once, then kept as the merge's steps change it. A journal lets one local
// command's replay be taken back whole when it does not fit.
import type { TouchedRow } from '@/tree/derivedRows'
import { parseRowKey } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { keyWhereClause } from '@/tree/statements'
import { keyText, storedRows } from '@/tree/storedRows'
import { checkIdentifier } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'

type Entry = [table: string, row: Row | null]

// NUL never occurs in a table name, so the key splits back unambiguously.
const cacheKey = (table: string, rowId: string) => `${table}\0${rowId}`

export class RowCache {
  private readonly rows = new Map<string, Entry>()
  private journal: [key: string, previous: Entry | undefined][] | null = null
  private readonly touchedRows = new Map<string, TouchedRow>()

  constructor(private readonly db: Pick<TreeDb, 'query'>) {}

  /** The row as the merge has it now, or null when it does not exist. */
  async get(table: string, rowId: string): Promise<Row | null> {
    const key = cacheKey(table, rowId)
    const cached = this.rows.get(key)
    if (cached) return cached[1]
    let keyValues
    try {
      keyValues = parseRowKey(table, rowId)
    } catch {
      return null
    }
    const found = await this.db.query(`SELECT * FROM ${checkIdentifier(table)} WHERE ${keyWhereClause(table)}`, keyValues)
    const row = found[0] ?? null
    this.rows.set(key, [table, row])
    return row
  }

  /** Reads the rows not cached yet in a few queries instead of one each; gives the same as `get` would. */
  async preload(table: string, rowIds: readonly string[]): Promise<void> {
    const wanted = new Map<string, SqlValue[]>()
    for (const rowId of rowIds) {
      if (this.rows.has(cacheKey(table, rowId))) continue
      try {
        wanted.set(rowId, parseRowKey(table, rowId))
      } catch {
        // Not cached, as `get` leaves it.
      }
    }
    if (wanted.size === 0) return
    const found = await storedRows(this.db, table, [...wanted.values()])
    for (const [rowId, key] of wanted) this.rows.set(cacheKey(table, rowId), [table, found.get(keyText(key)) ?? null])
  }

  async set(table: string, rowId: string, row: Row | null): Promise<void> {
    const key = cacheKey(table, rowId)
    const previous = await this.get(table, rowId)
    this.journal?.push([key, this.rows.get(key)])
    if (previous) this.touchedRows.set(key, { table, row: previous })
    this.rows.set(key, [table, row])
    if (row) this.touchedRows.set(key, { table, row })
  }

  /** Every row of the table the cache holds that exists. */
  known(table: string): Row[] {
    const rows: Row[] = []
    for (const [entryTable, row] of this.rows.values()) if (entryTable === table && row) rows.push(row)
    return rows
  }

  /** The latest version of every row written, or its last one before it was deleted. */
  touched(): TouchedRow[] {
    return [...this.touchedRows.values()]
  }

  begin(): void {
    this.journal = []
  }

  commit(): void {
    this.journal = null
  }

  /** Puts back what changed since `begin`, newest first; what was touched stays touched. */
  rollback(): void {
    const journal = this.journal ?? []
    this.journal = null
    for (const [key, previous] of journal.reverse()) {
      if (previous) this.rows.set(key, previous)
      else this.rows.delete(key)
    }
  }
}
