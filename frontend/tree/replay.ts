// Replaying one change row of the log forwards (redo, hub sync) or backwards
// (undo, views of an earlier moment).
import type { Row, Statement } from './sql'
import { deleteStatement, insertStatement, updateStatement } from './statements'

export type ChangeOp = 'insert' | 'update' | 'delete' | 'bulk'

/** The columns of a `changes` row that replaying needs. */
export interface ChangeRow {
  table_name: string
  row_id: string
  op: ChangeOp | string
  before_json?: string | null
  after_json?: string | null
}

/** A before or after image of a change row as a row, or null when there is none. */
export function changeImage(json: string | null | undefined): Row | null {
  return json ? (JSON.parse(json) as Row) : null
}

/** The statement that applies the change again, or null when there is none to make. */
export function redoStatement(change: ChangeRow): Statement | null {
  const after = changeImage(change.after_json)
  switch (change.op) {
    case 'insert':
      return after && insertStatement(change.table_name, after)
    case 'update':
      return after && updateStatement(change.table_name, change.row_id, after)
    case 'delete':
      return deleteStatement(change.table_name, change.row_id)
    default:
      return null
  }
}

/** The statement that takes the change back, or null when there is none to make. */
export function undoStatement(change: ChangeRow): Statement | null {
  const before = changeImage(change.before_json)
  switch (change.op) {
    case 'insert':
      return deleteStatement(change.table_name, change.row_id)
    case 'update':
      return before && updateStatement(change.table_name, change.row_id, before)
    case 'delete':
      return before && insertStatement(change.table_name, before)
    default:
      return null
  }
}
