// A parked intent taken in for review: its command runs against the tree without being
// committed, and only the rows it would write are logged, as a conflict that is undone,
// so nothing reaches the tables until the user keeps it in the review.
import type { Row, Statement } from '@/tree/sql'
import { writeDirectly } from '@/tree/directWrites'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { mainBranch } from '@/versions/branchRecord'
import { CommandTx } from '@/versions/CommandTx'
import { readHubMeta } from '../hubMeta'
import { isSyncable } from '../syncTables'
import type { ParkedIntent } from '../transport/adminWire'
import type { ChangeOp, HubChangeRow, HubCommand } from '../transport/syncWire'
import { intentToCommand, type IntentResult } from './intentCommands'
import { IntentError, type Plain } from './intentRules'
import { validateIntent, type Intent } from './validateIntent'

export const defaultIntentLabel = 'Wijziging van de telefoon'

/** Hands out the ids the intent chose for its new records before fresh ones. */
class PresetCommandTx extends CommandTx {
  constructor(
    db: Pick<TreeDb, 'query'>,
    now: string,
    private readonly presets: string[],
  ) {
    super(db, now)
  }

  override newId(): string {
    return this.presets.shift() ?? uuidV7()
  }
}

export interface IntentContext {
  accountId: string
  deviceId: string
  now: string
  baseHubSeq: number
}

const json = (row: Row | null) => (row === null ? null : JSON.stringify(row))

/**
 * The command's result and the rows it would write, or nothing when it writes none.
 * A write to a table that never travels refuses the whole intent: another client's
 * change may only touch what it could have changed through the hub.
 */
export async function runIntent(db: Pick<TreeDb, 'query'>, intent: Intent, context: IntentContext): Promise<{ result: IntentResult; command: HubCommand } | null> {
  const built = intentToCommand(intent)
  if (!built) return null
  const tx = new PresetCommandTx(db, context.now, [...built.presetIds])
  const result = await built.command.run(undefined, tx)
  if (tx.ops.some((op) => !isSyncable(op.table, op.full))) throw new IntentError('table')
  if (tx.ops.length === 0) return null
  const rows: HubChangeRow[] = tx.ops.map((op) => ({ table_name: op.table, row_id: op.rowId, op: op.op as ChangeOp, before_json: json(op.before), after_json: json(op.after) }))
  const command: HubCommand = {
    commandId: intent.id,
    type: built.command.type,
    label: built.command.label(undefined, { now: context.now }, result),
    ts: context.now,
    deviceId: context.deviceId,
    authorId: context.accountId,
    baseHubSeq: context.baseHubSeq,
    rows,
  }
  return { result, command }
}

/** The table of the record each intent is aimed at, and the member that names it. */
const targetMembers: Readonly<Partial<Record<Intent['type'], readonly [table: string, member: string]>>> = {
  'name.add': ['persons', 'personId'],
  'fact.add': ['persons', 'personId'],
  'person.update': ['persons', 'personId'],
  'family.link': ['persons', 'personId'],
  'family.unlink': ['persons', 'personId'],
  'todo.add': ['persons', 'personId'],
  'name.update': ['names', 'nameId'],
  'name.remove': ['names', 'nameId'],
  'fact.update': ['facts', 'factId'],
  'fact.remove': ['facts', 'factId'],
  'relationship.update': ['relationships', 'relationshipId'],
  'citation.update': ['citations', 'citationId'],
  'citation.remove': ['citations', 'citationId'],
  'note.update': ['notes', 'noteId'],
  'note.remove': ['notes', 'noteId'],
  'media.update': ['media_links', 'linkId'],
  'todo.update': ['todos', 'todoId'],
  'todo.remove': ['todos', 'todoId'],
}

/** The record an intent is aimed at; none for one that only makes something new. */
export function intentTarget(intent: Intent): { table: string; id: string } | null {
  if (intent.type === 'person.add') return intent.relation ? { table: 'persons', id: String((intent.relation as Plain).personId) } : null
  if (intent.type === 'source.add' || intent.type === 'note.add' || intent.type === 'media.add') {
    const { type, id } = intent.target as Plain
    return { table: type === 'fact' ? 'facts' : 'persons', id: String(id) }
  }
  const found = targetMembers[intent.type]
  return found ? { table: found[0], id: String(intent[found[1]]) } : null
}

export async function intentTargetMissing(db: Pick<TreeDb, 'query'>, intent: Intent): Promise<boolean> {
  const target = intentTarget(intent)
  if (!target) return false
  // The table name comes from the fixed list above, never from the intent.
  return (await db.query(`SELECT 1 FROM ${target.table} WHERE id = ? LIMIT 1`, [target.id])).length === 0
}

const insertChangeSql =
  'INSERT INTO changes (branch_id, command_id, command_type, command_label, ts, table_name, row_id, op, before_json, after_json, undone, device_id, author_id, base_hub_seq, sync_state, ref_command_id, hub_seq) ' +
  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 'conflict', NULL, NULL)"

/** Whether the intent was recorded for review; throws only when the tree cannot be read or written. */
export async function takeInIntent(db: Pick<TreeDb, 'query' | 'executeBatch'>, parked: ParkedIntent): Promise<boolean> {
  let intent: Intent
  try {
    intent = validateIntent(parked.intent)
  } catch {
    return false
  }
  if (intent.type === 'history.undo') return false
  if ((await db.query('SELECT 1 FROM changes WHERE command_id = ? LIMIT 1', [intent.id])).length > 0) return false
  const meta = await readHubMeta(db)
  const baseHubSeq = meta.lastPulledHubSeq ?? 0
  const accountId = meta.accountId ?? ''
  let ran: Awaited<ReturnType<typeof runIntent>> = null
  try {
    ran = await runIntent(db, intent, { accountId, deviceId: parked.deviceId, now: parked.parkedAt, baseHubSeq })
  } catch (failure) {
    // A refused command (a record gone, a link not allowed) still tells that a change was sent.
    if (failure instanceof IntentError) return false
  }
  let rows = ran?.command.rows ?? []
  if (!ran) {
    const target = intentTarget(intent)
    if (!target) return false
    const missing = await intentTargetMissing(db, intent)
    rows = [{ table_name: target.table, row_id: target.id, op: 'update', before_json: null, after_json: missing ? JSON.stringify(intent) : null }]
  }
  const type = ran?.command.type ?? intent.type
  const label = parked.label !== '' ? parked.label : ran?.command.label || defaultIntentLabel
  const statements: Statement[] = rows.map((row) => ({
    sql: insertChangeSql,
    params: [mainBranch, intent.id, type, label, parked.parkedAt, row.table_name, row.row_id, row.op, row.before_json, row.after_json, parked.deviceId, accountId || null, baseHubSeq],
  }))
  await writeDirectly(db, 'sync', statements)
  return true
}
