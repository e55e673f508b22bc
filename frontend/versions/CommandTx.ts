// The transaction of one command: hands out ids, collects the writes with their
// before and after images, and lets the command read its own pending writes back.
// It writes nothing itself.
import { rowKey, rowKeyOf } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { keyWhereClause } from '@/tree/statements'
import { checkIdentifier, keyColumns, protectedTables, timestampColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import type { CommandOp } from './command'

export type RowKeyInput = SqlValue | readonly SqlValue[]

const deleted = Symbol('deleted')

type OverlayEntry = Row | typeof deleted

function overlayKey(table: string, rowId: string): string {
  return `${table}\u0000${rowId}`
}

function keyValues(key: RowKeyInput): SqlValue[] {
  return Array.isArray(key) ? [...(key as readonly SqlValue[])] : [key as SqlValue]
}

export class CommandTx {
  readonly ops: CommandOp[] = []
  readonly overlay = new Map<string, OverlayEntry>()
  /**
   * Committed rows this transaction has read or was told of, so that a row is asked for
   * once: a command that gets a row and then updates it reads it one time. Committed data
   * does not change while the command runs; the overlay stands before this for every row
   * the command wrote.
   */
  private readonly committed = new Map<string, Row | null>()

  constructor(
    readonly db: Pick<TreeDb, 'query'>,
    readonly now: string,
  ) {}

  newId(): string {
    return uuidV7()
  }

  guard(table: string): void {
    checkIdentifier(table)
    if (protectedTables.has(table)) throw new Error(`commands may not write ${table}`)
  }

  insert(table: string, row: Row | Record<string, SqlValue | undefined>): void {
    this.guard(table)
    const copy: Record<string, SqlValue | undefined> = { ...row }
    const stamps = timestampColumns(table)
    if (stamps.created && copy.created_at == null) copy.created_at = this.now
    if (stamps.updated && copy.updated_at == null) copy.updated_at = this.now
    for (const column of Object.keys(copy)) checkIdentifier(column)
    const written = Object.fromEntries(Object.entries(copy).filter(([, value]) => value !== undefined)) as Row
    const rowId = rowKeyOf(table, written)
    this.overlay.set(overlayKey(table, rowId), written)
    this.ops.push({ table, rowId, op: 'insert', before: null, after: written, full: written })
  }

  async update(table: string, key: RowKeyInput, patch: Record<string, SqlValue | undefined>): Promise<void> {
    this.guard(table)
    const current = await this.get(table, key)
    if (!current) throw new Error(`update: ${table} ${rowKey(table, key)} does not exist`)
    this.patchRow(table, current, patch)
  }

  /**
   * Updates rows the command has just read whole from committed data, without reading
   * each one again; a row the command already changed is patched as it now stands,
   * one it already deleted is passed over.
   */
  updateRead(table: string, rows: readonly Row[], patch: Record<string, SqlValue | undefined>): void {
    this.guard(table)
    for (const row of rows) {
      const pending = this.overlay.get(overlayKey(table, rowKeyOf(table, row)))
      if (pending !== deleted) this.patchRow(table, pending ?? row, patch)
    }
  }

  private patchRow(table: string, current: Row, patch: Record<string, SqlValue | undefined>): void {
    const rowId = rowKeyOf(table, current)
    const keys = keyColumns(table)
    const before: Row = {}
    const after: Row = {}
    for (const [column, value] of Object.entries(patch)) {
      checkIdentifier(column)
      if (keys.includes(column) || value === undefined || sameValue(value, current[column])) continue
      before[column] = current[column] ?? null
      after[column] = value
    }
    if (Object.keys(after).length === 0) return
    if (timestampColumns(table).updated && !('updated_at' in after)) {
      before.updated_at = current.updated_at ?? null
      after.updated_at = this.now
    }
    for (const column of keys) {
      before[column] = current[column]
      after[column] = current[column]
    }
    const full = { ...current, ...after }
    this.overlay.set(overlayKey(table, rowId), full)
    this.ops.push({ table, rowId, op: 'update', before, after, full })
  }

  async delete(table: string, key: RowKeyInput): Promise<void> {
    this.guard(table)
    const rowId = rowKey(table, key)
    const current = await this.get(table, key)
    if (!current) throw new Error(`delete: ${table} ${rowId} does not exist`)
    this.dropRow(table, rowId, current)
  }

  /**
   * Deletes rows the command has just read whole from committed data, without reading
   * each one again; a row the command already changed goes as it now stands, one it
   * already deleted is passed over.
   */
  deleteRead(table: string, rows: readonly Row[]): void {
    this.guard(table)
    for (const row of rows) {
      const rowId = rowKeyOf(table, row)
      const pending = this.overlay.get(overlayKey(table, rowId))
      if (pending !== deleted) this.dropRow(table, rowId, pending ?? row)
    }
  }

  private dropRow(table: string, rowId: string, current: Row): void {
    this.overlay.set(overlayKey(table, rowId), deleted)
    this.ops.push({ table, rowId, op: 'delete', before: current, after: null, full: current })
  }

  async get(table: string, key: RowKeyInput): Promise<Row | null> {
    checkIdentifier(table)
    const rowId = rowKey(table, key)
    const pending = this.overlay.get(overlayKey(table, rowId))
    if (pending === deleted) return null
    if (pending) return { ...pending }
    const known = this.committed.get(overlayKey(table, rowId))
    if (known !== undefined) return known && { ...known }
    const rows = await this.db.query(`SELECT * FROM ${table} WHERE ${keyWhereClause(table)}`, keyValues(key))
    const row = rows[0] ?? null
    this.committed.set(overlayKey(table, rowId), row)
    return row && { ...row }
  }

  /**
   * Tells the transaction how the rows stand in committed data: each key of `keys`
   * is the row among `rows` with that key, or absent.
   */
  preload(table: string, keys: readonly string[], rows: readonly Row[]): void {
    checkIdentifier(table)
    const found = new Map(rows.map((row) => [rowKeyOf(table, row), row]))
    for (const rowId of keys) this.committed.set(overlayKey(table, rowId), found.get(rowId) ?? null)
  }

  /** Reads committed data only; the command's own writes are not seen. */
  query<T extends Row = Row>(sql: string, params: SqlValue[] = []): Promise<T[]> {
    return this.db.query<T>(sql, params)
  }
}

// Same type and same value; null and absent count as equal.
function sameValue(a: SqlValue | undefined, b: SqlValue | undefined): boolean {
  if (a == null || b == null) return a == null && b == null
  return a === b
}
