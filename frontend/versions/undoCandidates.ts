// Which command undo would take back and redo would put back: by the undone flags
// of the active branch, or on the linked main line by the user's own commands.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { CommandSummary } from './command'

export interface MainLineCommand {
  commandId: string
  type: string
  label: string
  ts: string
  authorId: string | null
  undone: number
  refCommandId: string | null
  seq: number
  synced: boolean
}

export interface LinkedStacks {
  undo: MainLineCommand | null
  redo: MainLineCommand | null
  /** Commands that stand taken back by `history.undo`. */
  historyUndone: Set<string>
}

export const historyUndoType = 'history.undo'
export const historyRedoType = 'history.redo'

interface SummaryRow {
  command_id: string
  command_type: string
  command_label: string
  ts: string
  [column: string]: SqlValue
}

function summaryOf(row: SummaryRow | undefined): CommandSummary | null {
  return row ? { commandId: row.command_id, type: row.command_type, label: row.command_label, ts: row.ts } : null
}

export function summaryOfEntry(entry: MainLineCommand | null): CommandSummary | null {
  return entry && { commandId: entry.commandId, type: entry.type, label: entry.label, ts: entry.ts }
}

export async function flagUndoCandidate(db: Pick<TreeDb, 'query'>, branchId: string): Promise<CommandSummary | null> {
  const rows = await db.query<SummaryRow>(
    'SELECT command_id, command_type, command_label, ts FROM changes WHERE branch_id = ? AND undone = 0 ORDER BY seq DESC LIMIT 1',
    [branchId],
  )
  return summaryOf(rows[0])
}

// Only what was undone after the newest standing row can come back; a new command
// after an undo leaves the older undone rows out of reach.
export async function flagRedoCandidate(db: Pick<TreeDb, 'query'>, branchId: string): Promise<CommandSummary | null> {
  const rows = await db.query<SummaryRow>(
    'SELECT command_id, command_type, command_label, ts FROM changes WHERE branch_id = ? AND undone = 1 ' +
      'AND seq > COALESCE((SELECT MAX(seq) FROM changes WHERE branch_id = ? AND undone = 0), 0) ORDER BY seq ASC LIMIT 1',
    [branchId, branchId],
  )
  return summaryOf(rows[0])
}

interface MainLineRow {
  command_id: string
  command_type: string
  command_label: string
  ts: string
  author_id: string | null
  undone: number
  ref_command_id: string | null
  seq: number
  synced: number
  [column: string]: SqlValue
}

export async function loadMainLineCommands(db: Pick<TreeDb, 'query'>): Promise<MainLineCommand[]> {
  const rows = await db.query<MainLineRow>(
    'SELECT command_id, MIN(command_type) AS command_type, MIN(command_label) AS command_label, MIN(ts) AS ts, ' +
      'MAX(author_id) AS author_id, MIN(undone) AS undone, MAX(ref_command_id) AS ref_command_id, MAX(seq) AS seq, ' +
      "MAX(sync_state = 'synced' OR hub_seq IS NOT NULL) AS synced " +
      "FROM changes WHERE branch_id = 'main' AND command_id NOT IN " +
      "(SELECT command_id FROM changes WHERE sync_state IN ('conflict', 'obsolete')) GROUP BY command_id",
  )
  return rows.map((row) => ({
    commandId: row.command_id,
    type: row.command_type,
    label: row.command_label,
    ts: row.ts,
    authorId: row.author_id,
    undone: row.undone,
    refCommandId: row.ref_command_id,
    seq: row.seq,
    synced: row.synced === 1,
  }))
}

export function computeLinkedStacks(entries: readonly MainLineCommand[], accountId: string | null, inert: ReadonlySet<string>): LinkedStacks {
  const ordered = [...entries].sort((a, b) => a.seq - b.seq)
  const historyUndone = new Set<string>()
  for (const entry of ordered) {
    if (!entry.refCommandId) continue
    if (entry.type === historyUndoType) historyUndone.add(entry.refCommandId)
    else if (entry.type === historyRedoType) historyUndone.delete(entry.refCommandId)
  }
  const own = ordered.filter(
    (entry) =>
      accountId !== null &&
      entry.authorId === accountId &&
      entry.type !== historyUndoType &&
      entry.type !== historyRedoType &&
      !inert.has(entry.commandId),
  )
  const stands = (entry: MainLineCommand) => entry.undone === 0 && !historyUndone.has(entry.commandId)
  const undo = own.filter(stands).at(-1) ?? null
  const redo = own.find((entry) => !stands(entry) && entry.seq > (undo?.seq ?? 0)) ?? null
  return { undo, redo, historyUndone }
}
