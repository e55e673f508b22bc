// The commands that wait for the hub: every change row still to be sent, grouped
// per command. Rows refused for lack of rights are offered again next to new ones;
// a row undone here never travels.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import type { ChangeOp, HubChangeRow, HubCommand } from './transport/syncWire'

interface WaitingRow {
  command_id: string
  command_type: string
  command_label: string
  ts: string
  device_id: string | null
  author_id: string | null
  base_hub_seq: number | null
  table_name: string
  row_id: string
  op: ChangeOp
  before_json: string | null
  after_json: string | null
}

const waitingRowsSql =
  'SELECT command_id, command_type, command_label, ts, device_id, author_id, base_hub_seq, table_name, row_id, op, before_json, after_json ' +
  "FROM changes WHERE sync_state IN ('pending', 'rejected_rights') AND branch_id = ? AND undone = 0 ORDER BY seq"

function commandOf(first: WaitingRow): HubCommand {
  return {
    commandId: first.command_id,
    type: first.command_type,
    label: first.command_label,
    ts: first.ts,
    deviceId: first.device_id ?? '',
    authorId: first.author_id,
    baseHubSeq: first.base_hub_seq,
    rows: [],
  }
}

function rowOf(row: WaitingRow): HubChangeRow {
  return { table_name: row.table_name, row_id: row.row_id, op: row.op, before_json: row.before_json, after_json: row.after_json }
}

/** Oldest first: in the order of each command's first waiting row. */
export async function pendingCommands(db: Pick<TreeDb, 'query'>, branchId: string = mainBranch): Promise<HubCommand[]> {
  const rows = await db.query<WaitingRow & Row>(waitingRowsSql, [branchId])
  const commands = new Map<string, HubCommand>()
  for (const row of rows) {
    let command = commands.get(row.command_id)
    if (!command) {
      command = commandOf(row)
      commands.set(row.command_id, command)
    }
    command.rows.push(rowOf(row))
  }
  return [...commands.values()]
}
