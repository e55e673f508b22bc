// Takes in what a pull brought as a rebase of the main line: this device's
// unsettled commands are taken back, the pulled ones applied in hub order (this
// device's own recognised among them), the rest of the local ones laid on top, and
// a local command that no longer fits becomes a conflict. Reads the tree and gives
// one list of statements for the caller to run as one batch.
import { chunked, placeholderList, queryByIds } from '@/tree/idChunks'
import { changeImage, redoStatement, undoStatement, type ChangeRow } from '@/tree/replay'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { insertStatement, upsertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { derivedRebuildStatements, derivedUpdateStatements } from '@/versions/derivedRows'
import type { HubCommandRow } from '../HubCommand'
import { readHubMeta } from '../hubMeta'
import { mainBranch } from '../syncColumns'
import { nextSyncState, type SyncState } from '../syncStates'
import { syncTables } from '../syncTables'
import { checkPulledCommands, readSyncColumns, type PulledCommand } from './pulledCommands'
import { applyBackward, applyForward, applyPulled } from './cacheSteps'
import { readUnsettledCommands, type LocalCommandGroup, type LoggedRow } from './localCommands'
import { replayCommand } from './replayCommand'
import { RowCache } from './RowCache'
import { takenByAnother } from './uniqueTwins'

export interface MergeResult {
  /** To run as one batch. */
  statements: Statement[]
  /** How many commands of other devices were applied. */
  applied: number
  /** The ids of local commands that became conflicts. */
  conflicts: string[]
  /** The new `last_pulled_hub_seq`. */
  lastPulled: number
  /** False when at most the pull mark and the states of this device's returning commands moved. */
  changed: boolean
}

/** Beyond this many touched rows the whole search index is made anew. */
const rowByRowRefreshLimit = 500

function markStatement(lastPulled: number): Statement {
  return upsertStatement('meta', { key: 'last_pulled_hub_seq', value: String(lastPulled) })
}

function settledStatement(command: PulledCommand): Statement {
  return {
    sql:
      "UPDATE changes SET sync_state = 'synced', hub_seq = ? WHERE branch_id = ? AND command_id = ? " +
      "AND sync_state IN ('pending', 'rejected_rights', 'synced')",
    params: [command.hubSeq, mainBranch, command.commandId],
  }
}

/** Whether the pull brings exactly this device's oldest unsettled commands, in the same order and all standing. */
function isOwnReturn(pulled: readonly PulledCommand[], groups: readonly LocalCommandGroup[]): boolean {
  return (
    pulled.length <= groups.length &&
    pulled.every((command, k) => command.commandId === groups[k].id && groups[k].rows.every((row) => row.undone === 0))
  )
}

/** The state a local command's row takes when it can no longer be replayed. */
function conflictState(state: string): string {
  if (state === 'pending') return nextSyncState(state, 'conflict')
  if (state === 'rejected_rights') return nextSyncState(nextSyncState(state, 'rights_back'), 'conflict')
  return state
}

async function commandsInLog(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Set<string>> {
  const rows = await queryByIds(db, ids, (list) => `SELECT DISTINCT command_id FROM changes WHERE command_id IN (${list})`)
  return new Set(rows.map((row) => String(row.command_id)))
}

// Above every number the log ever gave, so a re-inserted row never takes the number of a row deleted before.
async function highestSeq(db: Pick<TreeDb, 'query'>): Promise<number> {
  const rows = await db.query(
    "SELECT MAX(COALESCE((SELECT MAX(seq) FROM changes), 0), COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'changes'), 0)) AS top",
  )
  return Number(rows[0]?.top ?? 0)
}

/** Every row the changes name, read table by table before the rebase asks for them one by one. */
async function preloadRows(cache: RowCache, changes: readonly ChangeRow[]): Promise<void> {
  const byTable = new Map<string, string[]>()
  for (const change of changes) {
    if (change.op === 'bulk') continue
    const ids = byTable.get(change.table_name)
    if (ids) ids.push(change.row_id)
    else byTable.set(change.table_name, [change.row_id])
  }
  for (const [table, ids] of byTable) await cache.preload(table, ids)
}

/** The statements and numbering of one rebase, built step by step. */
class Rebase {
  readonly statements: Statement[] = [{ sql: 'PRAGMA defer_foreign_keys = ON', params: [] }]
  readonly conflicts: string[] = []
  applied = 0
  /** Old `seq` of each re-inserted local row to its new one. */
  readonly renumbered = new Map<number, number>()
  private lastSeq = 0

  constructor(
    readonly db: Pick<TreeDb, 'query'>,
    readonly cache: RowCache,
  ) {}

  add(statement: Statement | null): void {
    if (statement) this.statements.push(statement)
  }

  numberFrom(highest: number): void {
    this.lastSeq = highest
  }

  reinsert(row: LoggedRow, changes: { undone?: number; sync_state?: string; hub_seq?: number | null } = {}): void {
    const seq = ++this.lastSeq
    this.renumbered.set(row.seq, seq)
    this.add(insertStatement('changes', { ...row, ...changes, seq }))
  }

  async takeBack(groups: readonly LocalCommandGroup[]): Promise<void> {
    for (const group of [...groups].reverse()) {
      for (const row of [...group.rows].reverse()) {
        if (row.undone !== 0) continue
        await applyBackward(this.cache, row)
        this.add(undoStatement(row))
      }
    }
    const seqs = groups.flatMap((group) => group.rows.map((row) => row.seq))
    for (const part of chunked(seqs)) this.add({ sql: `DELETE FROM changes WHERE seq IN (${placeholderList(part.length)})`, params: part })
  }

  /** This device's own command, now accepted by the hub. */
  async applyOwn(group: LocalCommandGroup, hubSeq: number): Promise<void> {
    for (const row of group.rows) {
      if (!(await this.alreadyApplied(row))) {
        await applyForward(this.cache, row)
        this.add(redoStatement(row))
      }
      this.reinsert(row, row.sync_state === 'local' ? { undone: 0 } : { undone: 0, sync_state: 'synced', hub_seq: hubSeq })
    }
  }

  async applyOther(command: PulledCommand): Promise<void> {
    this.applied++
    for (const row of command.rows) {
      if (!(await this.standsAlready(row))) {
        await applyPulled(this.cache, row)
        this.add(row.op === 'insert' ? upsertStatement(row.table_name, changeImage(row.after_json)!) : redoStatement(row))
      }
      this.add(insertStatement('changes', this.pulledChangeRow(command, row)))
    }
  }

  // A row this tree holds already under another id is taken in once.
  private async standsAlready(row: HubCommandRow): Promise<boolean> {
    return row.op === 'insert' && takenByAnother(this.db, this.cache, row.table_name, changeImage(row.after_json)!)
  }

  private pulledChangeRow(command: PulledCommand, row: HubCommandRow): Row {
    return {
      seq: ++this.lastSeq,
      branch_id: mainBranch,
      command_id: command.commandId,
      command_type: command.type,
      command_label: command.label,
      ts: command.ts,
      table_name: row.table_name,
      row_id: row.row_id,
      op: row.op,
      before_json: row.before_json,
      after_json: row.after_json,
      undone: 0,
      device_id: command.deviceId === '' ? null : command.deviceId,
      author_id: command.authorId,
      hub_seq: command.hubSeq,
      base_hub_seq: command.baseHubSeq,
      sync_state: 'synced' satisfies SyncState,
      ref_command_id: null,
    }
  }

  /** A local command the pull did not bring back, laid again over the merged tree. */
  async layAgain(group: LocalCommandGroup): Promise<void> {
    const standing = group.rows.filter((row) => row.undone === 0)
    if (group.state === 'synced') {
      for (const row of standing) {
        if (await this.alreadyApplied(row)) continue
        await applyForward(this.cache, row)
        this.add(redoStatement(row))
      }
    } else if (group.state === 'conflict') {
      // The hub refused it: it stays taken back.
      for (const row of group.rows) this.reinsert(row, { undone: 1 })
      return
    } else if (standing.length > 0) {
      const replay = await replayCommand(this.db, this.cache, standing)
      if (!replay.ok) {
        this.conflicts.push(group.id)
        for (const row of group.rows) this.reinsert(row, { undone: 1, sync_state: conflictState(row.sync_state ?? 'local') })
        return
      }
      const skip = new Set(replay.skip)
      for (const row of standing) if (!skip.has(row.seq)) this.add(redoStatement(row))
    }
    for (const row of group.rows) this.reinsert(row)
  }

  // Another device may have made the same change first: a link or a unique row added twice, a row deleted twice.
  private async alreadyApplied(row: ChangeRow): Promise<boolean> {
    const current = await this.cache.get(row.table_name, row.row_id)
    if (row.op === 'delete') return current === null
    if (row.op !== 'insert') return false
    if (current) return true
    const after = changeImage(row.after_json)
    return after !== null && (await takenByAnother(this.db, this.cache, row.table_name, after))
  }

  /** AI provenance follows the change rows it belongs to. */
  moveProvenance(): void {
    for (const part of chunked([...this.renumbered])) {
      this.add({
        sql:
          `UPDATE ai_provenance SET change_id = CASE change_id ${part.map(() => 'WHEN ? THEN ?').join(' ')} END ` +
          `WHERE change_id IN (${placeholderList(part.length)})`,
        params: [...part.flat(), ...part.map(([old]) => old)],
      })
    }
  }

  /** Snapshots and branch forks that point into the renumbered rows point at the same moment again. */
  async moveLogMarks(): Promise<void> {
    const olds = [...this.renumbered.keys()].sort((a, b) => a - b)
    if (olds.length === 0) return
    const marks = [
      { table: 'snapshots', column: 'last_seq' },
      { table: 'branches', column: 'forked_at_seq' },
    ]
    for (const { table, column } of marks) {
      const rows = await this.db.query(`SELECT id, ${column} AS mark FROM ${table} WHERE ${column} >= ?`, [olds[0]])
      for (const { id, mark } of rows) {
        const value = Number(mark)
        const old = olds.findLast((seq) => seq <= value)!
        const moved = this.renumbered.get(old)!
        if (moved !== value) this.add({ sql: `UPDATE ${table} SET ${column} = ? WHERE id = ?`, params: [moved, id as SqlValue] })
      }
    }
  }

  derivedRows(): void {
    const touched = this.cache.touched().filter((row) => syncTables.includes(row.table))
    this.statements.push(...(touched.length > rowByRowRefreshLimit ? derivedRebuildStatements() : derivedUpdateStatements(touched)))
  }
}

/**
 * The statements that take the pulled commands into the tree. Run it and its batch
 * in the command bus's exclusive section, so that the local commands it reads stay
 * as they are until the batch is written.
 */
export async function mergePulledCommands(db: Pick<TreeDb, 'query'>, pulled: readonly unknown[]): Promise<MergeResult> {
  const meta = await readHubMeta(db)
  const commands = pulled.length === 0 ? [] : checkPulledCommands(pulled, await readSyncColumns(db))
  const oldMark = meta.lastPulledHubSeq ?? 0
  const lastPulled = Math.max(oldMark, ...commands.map((command) => command.hubSeq))
  // Another device's command without rows changes nothing; the mark still passes it.
  const kept = commands.filter((command) => command.rows.length > 0 || (meta.accountId !== null && command.authorId === meta.accountId))
  const mark = markStatement(lastPulled)

  const groups = await readUnsettledCommands(db, oldMark)
  const anyConflict = groups.some((group) => group.state === 'conflict')
  const unchanged = { applied: 0, conflicts: [], lastPulled, changed: false }
  if (kept.length === 0 && !anyConflict) return { ...unchanged, statements: lastPulled === oldMark ? [] : [mark] }
  if (!anyConflict && isOwnReturn(kept, groups)) return { ...unchanged, statements: [...kept.map(settledStatement), mark] }

  const byId = new Map(groups.map((group) => [group.id, group]))
  const inLog = await commandsInLog(
    db,
    kept.filter((command) => !byId.has(command.commandId)).map((command) => command.commandId),
  )
  const cache = new RowCache(db)
  await preloadRows(cache, [...groups.flatMap((group) => group.rows), ...kept.flatMap((command) => command.rows)])
  const rebase = new Rebase(db, cache)
  await rebase.takeBack(groups)
  rebase.numberFrom(await highestSeq(db))
  const returned = new Set<string>()
  for (const command of kept) {
    const own = byId.get(command.commandId)
    if (own) {
      returned.add(own.id)
      await rebase.applyOwn(own, command.hubSeq)
    } else if (!inLog.has(command.commandId)) {
      await rebase.applyOther(command)
    }
  }
  for (const group of groups) if (!returned.has(group.id)) await rebase.layAgain(group)
  rebase.moveProvenance()
  await rebase.moveLogMarks()
  rebase.add(mark)
  rebase.derivedRows()
  return { statements: rebase.statements, applied: rebase.applied, conflicts: rebase.conflicts, lastPulled, changed: true }
}
