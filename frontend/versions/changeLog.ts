// The rows of the change log: how the bus writes them and how undo reads them back.
import type { ChangeSyncColumns } from '@/hub/syncColumns'
import type { ChangeRow } from '@/tree/replay'
import type { Statement, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** A row of `changes` as `query` gives it. */
export interface ChangeLogRow extends ChangeRow {
  seq: number
  branch_id: string
  command_id: string
  command_type: string
  command_label: string
  ts: string
  before_json: string | null
  after_json: string | null
  undone: number
  sync_state?: string
  hub_seq?: number | null
  author_id?: string | null
  ref_command_id?: string | null
}

/** What one change row says beyond its sync columns. */
export interface ChangeEntry {
  branchId: string
  commandId: string
  type: string
  label: string
  ts: string
  table: string
  rowId: string
  op: string
  before: object | null
  after: object | null
}

export interface ChangeRowContext {
  /** Whether `changes` has the columns a hub needs; older trees lack them. */
  syncColumns: boolean
  deviceId: string | null
  refCommandId: string | null
}

export const syncColumnsProbeSql = "SELECT 1 FROM pragma_table_info('changes') WHERE name = 'sync_state'"

export async function hasSyncColumns(db: Pick<TreeDb, 'query'>): Promise<boolean> {
  return (await db.query(syncColumnsProbeSql)).length > 0
}

const baseColumns = 'branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json'
const withSyncColumns = `${baseColumns}, device_id, author_id, base_hub_seq, sync_state, ref_command_id, hub_seq`

function placeholders(count: number): string {
  return Array.from({ length: count }, () => '?').join(', ')
}

export function changeRowStatement(entry: ChangeEntry, sync: ChangeSyncColumns, context: ChangeRowContext): Statement {
  const base: SqlValue[] = [
    entry.branchId,
    entry.commandId,
    entry.type,
    entry.label,
    entry.ts,
    entry.table,
    entry.rowId,
    entry.op,
    entry.before === null ? null : JSON.stringify(entry.before),
    entry.after === null ? null : JSON.stringify(entry.after),
  ]
  if (!context.syncColumns) {
    return { sql: `INSERT INTO changes (${baseColumns}) VALUES (${placeholders(10)})`, params: base }
  }
  return {
    sql: `INSERT INTO changes (${withSyncColumns}) VALUES (${placeholders(16)})`,
    params: [...base, context.deviceId, sync.author_id, sync.base_hub_seq, sync.sync_state, context.refCommandId, null],
  }
}

/** The command's rows with the given undone flag, oldest first. */
export function commandChanges(db: Pick<TreeDb, 'query'>, commandId: string, undone: 0 | 1): Promise<ChangeLogRow[]> {
  return db.query<ChangeLogRow & Record<string, SqlValue>>(
    'SELECT * FROM changes WHERE command_id = ? AND undone = ? ORDER BY seq ASC',
    [commandId, undone],
  )
}
