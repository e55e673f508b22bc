// What counts as the same value and as a conflicting change of a row, when a local
// change is laid over what the hub brought, and when the user reviews a conflict.
import type { Row } from '@/tree/sql'
import { keyColumns, timestampColumns } from '@/tree/tables'

export interface FieldValues {
  base: unknown
  mine: unknown
  theirs: unknown
}

export interface FieldConflict {
  table: string
  rowId: string
  /** `field`: an update met another change; `edited`: a delete met a row changed since. */
  kind: 'field' | 'edited'
  fields: Record<string, FieldValues>
  /** The row as it is now. */
  current: Row | null
}

// SQLite has no booleans: a flag read back from the tree is 1 or 0.
const asStored = (value: unknown) => (typeof value === 'boolean' ? (value ? 1 : 0) : value)

/** Null and absent only equal each other; otherwise equal values, or equal texts (1 and "1"). */
export function sameValue(a: unknown, b: unknown): boolean {
  const left = asStored(a)
  const right = asStored(b)
  if (left === null || left === undefined || right === null || right === undefined) {
    return (left === null || left === undefined) && (right === null || right === undefined)
  }
  if (typeof left === typeof right) return left === right
  return String(left) === String(right)
}

/** The fields of the row that a person changes: not the key, not the timestamps the tree fills itself. */
export function comparableFields(table: string, row: Row): string[] {
  const keys = keyColumns(table)
  const stamps = timestampColumns(table)
  return Object.keys(row).filter(
    (field) => !keys.includes(field) && !(field === 'created_at' && stamps.created) && !(field === 'updated_at' && stamps.updated),
  )
}

function conflictOf(table: string, rowId: string, kind: FieldConflict['kind'], fields: Record<string, FieldValues>, current: Row | null): FieldConflict | null {
  return Object.keys(fields).length === 0 ? null : { table, rowId, kind, fields, current }
}

/**
 * The fields of an update that someone else changed differently in the meantime.
 * A field nobody else touched, or that the other side set the same way, is no conflict.
 */
export function fieldConflict(table: string, rowId: string, before: Row | null, after: Row, current: Row | null): FieldConflict | null {
  const fields: Record<string, FieldValues> = {}
  for (const field of comparableFields(table, after)) {
    const base = before?.[field]
    const mine = after[field]
    const theirs = current?.[field]
    if (!sameValue(theirs, base) && !sameValue(theirs, mine)) fields[field] = { base, mine, theirs }
  }
  return conflictOf(table, rowId, 'field', fields, current)
}

/** The fields of a row about to be deleted that changed since the delete was made. */
export function editedConflict(table: string, rowId: string, before: Row | null, current: Row): FieldConflict | null {
  const fields: Record<string, FieldValues> = {}
  for (const field of comparableFields(table, current)) {
    const base = before?.[field]
    const theirs = current[field]
    if (!sameValue(theirs, base)) fields[field] = { base, mine: null, theirs }
  }
  return conflictOf(table, rowId, 'edited', fields, current)
}
