// The steps of a rebase of the main line over pulled commands, each adding its
// statements: take the local commands back, apply the pulled ones, lay the local
// ones again, and move what points at renumbered change rows.
import { derivedRebuildStatements, derivedUpdateStatements } from '@/tree/derivedRows'
import { chunked, placeholderList } from '@/tree/idChunks'
import { changeImage, redoStatement, undoStatement, type ChangeRow } from '@/tree/replay'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { insertStatement, upsertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import { nextSyncState, type SyncState } from '../syncStates'
import { syncTables } from '../syncTables'
import type { HubChangeRow, PulledHubCommand } from '../transport/syncWire'
import { applyBackward, applyForward, applyPulled } from './cacheSteps'
import type { LocalCommandGroup, LoggedRow } from './localCommands'
import { replayCommand } from './replayCommand'
import type { RowCache } from './RowCache'
import { takenByAnother } from './uniqueTwins'

/** Beyond this many touched rows the whole search index is made anew. */
const rowByRowRefreshLimit = 500

/** The state a local command's row takes when it can no longer be replayed. */
function conflictState(state: string): string {
  if (state === 'pending') return nextSyncState(state, 'conflict')
  if (state === 'rejected_rights') return nextSyncState(nextSyncState(state, 'rights_back'), 'conflict')
  return state
}

// Above every number the log ever gave, so a re-inserted row never takes the number of a row deleted before.
export async function highestSeq(db: Pick<TreeDb, 'query'>): Promise<number> {
  const rows = await db.query(
    "SELECT MAX(COALESCE((SELECT MAX(seq) FROM changes), 0), COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'changes'), 0)) AS top",
  )
  return Number(rows[0]?.top ?? 0)
}

/** Every row the changes name, read table by table before the rebase asks for them one by one. */
export async function preloadRows(cache: RowCache, changes: readonly ChangeRow[]): Promise<void> {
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
export class Rebase {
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

  async applyOther(command: PulledHubCommand): Promise<void> {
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
  private async standsAlready(row: HubChangeRow): Promise<boolean> {
    return row.op === 'insert' && takenByAnother(this.db, this.cache, row.table_name, changeImage(row.after_json)!)
  }

  private pulledChangeRow(command: PulledHubCommand, row: HubChangeRow): Row {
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
