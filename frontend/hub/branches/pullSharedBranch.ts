// Takes a shared branch's new commands in from the hub: recorded in its own log as
// settled, and, while the branch is active, carried into the tables as well.
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { queryByIds } from '@/tree/idChunks'
import { keyText, storedRows } from '@/tree/storedRows'
import { redoStatement } from '@/tree/replay'
import { parseRowKey } from '@/tree/rowKeys'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { upsertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import type { Branch } from '@/versions/branchRecord'
import type { HubChangeRow, HubCommand, PulledHubCommand } from '../transport/syncWire'
import { checkPulledCommands, readSyncColumns } from '../merge/pulledCommands'
import { checkVersion } from '../merge/versionVerdict'
import type { SharedBranchContext } from './sharedBranchContext'
import { writeDirectly } from '@/tree/directWrites'

function keyValuesOf(table: string, rowId: string): SqlValue[] | null {
  try {
    return parseRowKey(table, rowId)
  } catch {
    return null
  }
}

const insertKey = (table: string, key: string) => `${table}\u0000${key}`

/** The rows already in the tables under the keys the pulled inserts name, read a table at a time. */
async function existingRows(db: Pick<TreeDb, 'query'>, inserts: readonly HubChangeRow[]): Promise<Map<string, Row>> {
  const keysByTable = new Map<string, SqlValue[][]>()
  for (const row of inserts) {
    const key = keyValuesOf(row.table_name, row.row_id)
    if (key) keysByTable.set(row.table_name, [...(keysByTable.get(row.table_name) ?? []), key])
  }
  const found = new Map<string, Row>()
  for (const [table, keys] of keysByTable) {
    for (const [text, row] of await storedRows(db, table, keys)) found.set(insertKey(table, text), row)
  }
  return found
}

function pulledChangeStatement(branchId: string, command: PulledHubCommand, row: HubChangeRow): Statement {
  return {
    sql: `INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, device_id, author_id, base_hub_seq,
            table_name, row_id, op, before_json, after_json, undone, sync_state, hub_seq)
          VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'synced', ?)`,
    params: [
      branchId,
      command.commandId,
      command.type,
      command.label,
      command.ts,
      command.deviceId,
      command.authorId,
      command.baseHubSeq,
      row.table_name,
      row.row_id,
      row.op,
      row.before_json,
      row.after_json,
      command.hubSeq,
    ],
  }
}

function applyStatement(row: HubChangeRow): Statement | null {
  if (row.op === 'insert') {
    const after: unknown = row.after_json === null ? null : JSON.parse(row.after_json)
    return after !== null && typeof after === 'object' && !Array.isArray(after) ? upsertStatement(row.table_name, after as Row) : null
  }
  return redoStatement(row)
}

function existingFor(existing: Map<string, Row>, row: HubChangeRow): Row | undefined {
  const key = keyValuesOf(row.table_name, row.row_id)
  return key ? existing.get(insertKey(row.table_name, keyText(key))) : undefined
}

/**
 * The statements that record the commands this branch's log does not hold yet; with
 * `apply` they also change the tables. Gives them with the number of commands recorded.
 */
export async function recordPulledBranchCommands(
  db: Pick<TreeDb, 'query'>,
  branchId: string,
  commands: readonly PulledHubCommand[],
  apply: boolean,
): Promise<{ statements: Statement[]; recorded: number }> {
  if (commands.length > 0) checkPulledCommands(commands, await readSyncColumns(db))
  const ids = [...new Set(commands.map((command) => command.commandId).filter((id) => id !== ''))]
  const held = new Set(
    (await queryByIds<{ command_id: string }>(db, ids, (list) => `SELECT DISTINCT command_id FROM changes WHERE branch_id = ? AND command_id IN (${list})`, [branchId])).map(
      (row) => row.command_id,
    ),
  )
  const fresh: PulledHubCommand[] = []
  for (const command of commands) {
    if (command.commandId === '' || command.rows.length === 0 || held.has(command.commandId)) continue
    held.add(command.commandId)
    fresh.push(command)
  }
  const existing = await existingRows(
    db,
    fresh.flatMap((command) => command.rows.filter((row) => row.op === 'insert')),
  )
  const statements: Statement[] = []
  for (const command of fresh) {
    for (const pulled of command.rows) {
      // An insert of a row that is here already is kept as an update, so leaving the branch restores it.
      const before = pulled.op === 'insert' ? existingFor(existing, pulled) : undefined
      const row: HubChangeRow = before ? { ...pulled, op: 'update', before_json: JSON.stringify(before) } : pulled
      statements.push(pulledChangeStatement(branchId, command, row))
      if (apply) {
        const change = applyStatement(pulled)
        if (change) statements.push(change)
      }
    }
  }
  if (apply && fresh.length > 0) statements.push(...searchIndexRebuildStatements())
  return { statements, recorded: fresh.length }
}

/** Pulls page after page; gives the number of commands newly recorded. */
export async function pullSharedBranch(ctx: SharedBranchContext, branch: Branch, apply: boolean): Promise<number> {
  let after = branch.lastPulledHubSeq ?? 0
  let count = 0
  for (;;) {
    const answer = await ctx.transport.pullBranch(ctx.hubTreeId, branch.hubBranchId ?? branch.id, after)
    checkVersion(answer)
    const last = answer.commands.at(-1)?.hubSeq
    count += await ctx.exclusive(async () => {
      const { statements, recorded } = await recordPulledBranchCommands(ctx.db, branch.id, answer.commands, apply)
      if (last !== undefined) statements.push({ sql: 'UPDATE branches SET last_pulled_hub_seq = ? WHERE id = ?', params: [last, branch.id] })
      if (statements.length > 0) await writeDirectly(ctx.db, 'hubChanges', statements)
      return recorded
    })
    // A hub that does not move on would keep this loop asking for ever.
    if (last === undefined || !answer.more || last <= after) return count
    after = last
  }
}
