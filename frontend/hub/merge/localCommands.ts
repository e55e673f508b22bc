// This device's commands on the main line that the hub has not settled yet: the
// ones a merge takes back and lays again over what the hub brought.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import type { ChangeLogRow } from '@/versions/changeLog'
import type { SyncState } from '../syncStates'

export type LoggedRow = ChangeLogRow & Row

export interface LocalCommandGroup {
  id: string
  /** Every row of the command on the main line, in `seq` order. */
  rows: LoggedRow[]
  state: SyncState
}

const stateOrder: readonly SyncState[] = ['conflict', 'rejected_rights', 'pending', 'synced']

/** The first of conflict, rejected for rights, pending and synced that any row has; else local. */
export function commandSyncState(rows: readonly ChangeLogRow[]): SyncState {
  return stateOrder.find((state) => rows.some((row) => row.sync_state === state)) ?? 'local'
}

// Waiting to be sent or refused, a conflict still standing, or accepted at a push
// but not yet pulled back.
const unsettledSql =
  'SELECT * FROM changes WHERE branch_id = ? AND command_id IN (SELECT command_id FROM changes WHERE branch_id = ? AND (' +
  "sync_state IN ('pending', 'rejected_rights') OR (sync_state = 'conflict' AND undone = 0) OR (sync_state = 'synced' AND hub_seq > ?))) " +
  'ORDER BY seq'

/** Grouped by command in the order of each command's first row. */
export async function readUnsettledCommands(db: Pick<TreeDb, 'query'>, lastPulledHubSeq: number): Promise<LocalCommandGroup[]> {
  const rows = await db.query<LoggedRow>(unsettledSql, [mainBranch, mainBranch, lastPulledHubSeq])
  const groups = new Map<string, LoggedRow[]>()
  for (const row of rows) {
    const group = groups.get(row.command_id)
    if (group) group.push(row)
    else groups.set(row.command_id, [row])
  }
  return [...groups].map(([id, commandRows]) => ({ id, rows: commandRows, state: commandSyncState(commandRows) }))
}
