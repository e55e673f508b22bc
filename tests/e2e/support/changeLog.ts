// Commands written straight into the open tree's change log, with the rows they
// leave, so a test can give the history any shape and any dates.
import type { Statement } from './treeData'

export interface LoggedChange {
  table: string
  rowId: string
  op: 'insert' | 'update' | 'delete'
  before?: Record<string, unknown>
  after?: Record<string, unknown>
}

/** The change rows of one command, at the given time, optionally already undone. */
export function loggedCommand(commandId: string, type: string, label: string, ts: string, changes: LoggedChange[], undone = false): Statement[] {
  return changes.map((change) => [
    'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone) ' +
      "VALUES ('main', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    [
      commandId,
      type,
      label,
      ts,
      change.table,
      change.rowId,
      change.op,
      change.before ? JSON.stringify(change.before) : null,
      change.after ? JSON.stringify(change.after) : null,
      undone ? 1 : 0,
    ],
  ])
}

/** A snapshot of the moment right after the command. */
export function snapshotAfter(id: string, label: string, commandId: string, createdAt: string): Statement {
  return [
    'INSERT INTO snapshots (id, branch_id, label, note, kind, last_seq, created_at, app_version) ' +
      "VALUES (?, 'main', ?, NULL, 'manual', (SELECT MAX(seq) FROM changes WHERE command_id = ?), ?, NULL)",
    [id, label, commandId, createdAt],
  ]
}
