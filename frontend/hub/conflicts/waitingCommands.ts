// The commands that cannot travel as they are, read whole: for the file of waiting
// changes a user keeps, and for discarding what the hub refused for rights.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { ChangeLogRow } from '@/versions/changeLog'
import { readMeta } from '@/tree/keyValues'

export const waitingStates = ['pending', 'rejected_rights', 'conflict'] as const

export interface WaitingExport {
  format: 'verdalin-waiting-commands'
  version: 1
  exportedAt: string
  hubTreeId: string | null
  commands: {
    commandId: string
    label: string
    type: string
    ts: string
    rows: { table_name: string; row_id: string; op: string; before_json: string | null; after_json: string | null }[]
  }[]
}

/** Every change row of the commands with a main-line row in one of the states, by `seq`. */
export function commandsInStates(db: Pick<TreeDb, 'query'>, states: readonly string[]): Promise<(ChangeLogRow & Row)[]> {
  const marks = states.map(() => '?').join(', ')
  return db.query<ChangeLogRow & Row>(
    `SELECT * FROM changes WHERE command_id IN (SELECT command_id FROM changes WHERE branch_id = 'main' AND sync_state IN (${marks})) ORDER BY seq`,
    [...states],
  )
}

export async function exportWaitingCommands(
  db: Pick<TreeDb, 'query'>,
  time: string = new Date().toISOString(),
  states: readonly string[] = ['rejected_rights'],
): Promise<WaitingExport> {
  const rows = (await commandsInStates(db, states)).filter((row) => states.includes(String(row.sync_state)))
  const commands: WaitingExport['commands'] = []
  for (const row of rows) {
    let last = commands.at(-1)
    if (last?.commandId !== row.command_id) {
      last = { commandId: row.command_id, label: row.command_label, type: row.command_type, ts: row.ts, rows: [] }
      commands.push(last)
    }
    last.rows.push({ table_name: row.table_name, row_id: row.row_id, op: row.op, before_json: row.before_json, after_json: row.after_json })
  }
  const hubTreeId = await readMeta(db, 'hub_tree_id')
  return { format: 'verdalin-waiting-commands', version: 1, exportedAt: time, hubTreeId: hubTreeId || null, commands }
}
