// The one way the data of an open tree changes. Commands run one at a time; each
// one that wrote anything is committed as one batch: its rows, its change-log rows
// and the refresh of what is derived from them (search index, person list keys).
// Only then is it announced on the tree's events.
import { isLinked, readHubMeta, type HubMeta } from '@/hub/hubMeta'
import { syncColumnsForChange } from '@/hub/syncColumns'
import { derivedRebuildStatements, derivedUpdateStatements } from '@/tree/derivedRows'
import type { TreeEvents } from '@/tree/events/treeEvents'
import { redoStatement, undoStatement } from '@/tree/replay'
import type { Statement } from '@/tree/sql'
import { deleteStatement, insertStatement, updateStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { touches } from '@/tree/touches'
import { uuidV7 } from '@/tree/uuid'
import { mainBranch } from './branchRecord'
import { changeRowStatement, commandChanges, hasSyncColumns, type ChangeLogRow } from './changeLog'
import type { Command, CommandOp, CommandSummary } from './command'
import { CommandTx } from './CommandTx'
import { historyRedo, historyUndo } from './compensating'
import { BulkUndoError, SharedUndoError, WriteBlockedError } from './errors'
import { JobQueue } from './JobQueue'
import {
  computeLinkedStacks,
  flagRedoCandidate,
  flagUndoCandidate,
  loadMainLineCommands,
  summaryOfEntry,
  type LinkedStacks,
  type MainLineCommand,
} from './undoCandidates'

export interface CommandBusOptions {
  now?: () => string
  branchId?: () => string
  /** The reason the tree may not be written now, or nothing. */
  writeGuard?: () => string | null | undefined
}

/** Where an accepted AI proposal came from. */
export interface Provenance {
  proposalId: string | null
  runId: string | null
  model: string
}

export interface ExecuteOptions {
  provenance?: Provenance
}

export interface CommitOptions extends ExecuteOptions {
  refCommandId?: string
  /** The hub keys and log shape when already asked for; read anew otherwise. */
  context?: Promise<LogContext>
  /** Statements of the caller's own that belong in the same transaction. */
  also?: readonly Statement[]
}

export interface ExecuteAnswer<Result> {
  commandId: string
  result: Result
  changeCount: number
}

interface LogContext {
  meta: HubMeta
  syncColumns: boolean
}

type Direction = 'undo' | 'redo'

function opStatement(op: CommandOp): Statement {
  if (op.op === 'insert') return insertStatement(op.table, op.after!)
  if (op.op === 'delete') return deleteStatement(op.table, op.rowId)
  // An update op always holds at least one changed column.
  return updateStatement(op.table, op.rowId, op.after!)!
}

function present<T>(value: T | null): value is T {
  return value !== null
}

function provenanceStatement(provenance: Provenance, at: string): Statement {
  return {
    sql: 'INSERT INTO ai_provenance (id, change_id, proposal_id, run_id, model, at) VALUES (?, last_insert_rowid(), ?, ?, ?, ?)',
    params: [uuidV7(), provenance.proposalId, provenance.runId, provenance.model, at],
  }
}

export class CommandBus {
  readonly now: () => string
  readonly branch: () => string
  readonly writeGuard: () => string | null | undefined
  /** Commands whose compensation changed nothing; no longer offered for undo or redo. */
  readonly inertTargets = new Set<string>()
  private readonly queue = new JobQueue()
  private syncColumns: boolean | null = null

  constructor(
    readonly db: TreeDb,
    readonly events: TreeEvents,
    options: CommandBusOptions = {},
  ) {
    this.now = options.now ?? (() => new Date().toISOString())
    this.branch = options.branchId ?? (() => mainBranch)
    this.writeGuard = options.writeGuard ?? (() => null)
  }

  execute<Args, Result>(command: Command<Args, Result>, args: Args, options: ExecuteOptions = {}): Promise<ExecuteAnswer<Result>> {
    return this.queue.add(() => this.executeNow(command, args, options))
  }

  async executeNow<Args, Result>(command: Command<Args, Result>, args: Args, options: ExecuteOptions = {}): Promise<ExecuteAnswer<Result>> {
    this.assertWritable()
    const now = this.now()
    const tx = new CommandTx(this.db, now)
    // The hub keys are read while the command reads its rows: one wait instead of two.
    const context = this.logContext()
    context.catch(() => {})
    const result = await command.run(args, tx)
    const commandId = uuidV7()
    if (tx.ops.length === 0) return { commandId, result, changeCount: 0 }
    const label = command.label(args, { now }, result)
    await this.commit(commandId, command.type, label, now, tx.ops, { ...options, context })
    this.events.emit('command.executed', { commandId, type: command.type, label })
    return { commandId, result, changeCount: tx.ops.length }
  }

  /** Logs rows an import made as (part of) one command, with `also` in the same transaction; asks no write guard. */
  recordRows(commandId: string, type: string, label: string, ops: readonly CommandOp[], also: readonly Statement[] = []): Promise<void> {
    return this.queue.add(async () => {
      await this.commit(commandId, type, label, this.now(), ops, { also })
      this.events.emit('command.executed', { commandId, type, label })
    })
  }

  /** Marks rows written straight through the handle as one change that undo will not step over, with `also` in the same transaction. */
  recordBulk(type: string, label: string, also: readonly Statement[] = []): Promise<string> {
    return this.queue.add(async () => {
      const commandId = uuidV7()
      const ts = this.now()
      const { meta, syncColumns } = await this.logContext()
      const marker = changeRowStatement(
        { branchId: this.branch(), commandId, type, label, ts, table: 'meta', rowId: `bulk:${commandId}`, op: 'bulk', before: null, after: null },
        { author_id: isLinked(meta) ? meta.accountId : null, base_hub_seq: null, sync_state: 'local' },
        { syncColumns, deviceId: meta.deviceId, refCommandId: null },
      )
      await this.db.executeBatch([marker, ...derivedRebuildStatements(), ...also])
      this.events.emit('command.executed', { commandId, type, label })
      return commandId
    })
  }

  /** Runs the job as one turn of the queue; it must not wait for another job of this bus. */
  exclusive<T>(job: () => T | Promise<T>): Promise<T> {
    return this.queue.add(job)
  }

  idle(): Promise<void> {
    return this.queue.idle()
  }

  assertWritable(): void {
    const reason = this.writeGuard()
    if (reason) throw new WriteBlockedError(reason)
  }

  async commit(commandId: string, type: string, label: string, ts: string, ops: readonly CommandOp[], options: CommitOptions = {}): Promise<void> {
    const branchId = this.branch()
    const { meta, syncColumns } = await (options.context ?? this.logContext())
    const shared = branchId !== mainBranch && isLinked(meta) && (await this.isShared(branchId))
    const context = { syncColumns, deviceId: meta.deviceId, refCommandId: options.refCommandId ?? null }
    const statements = ops.map(opStatement)
    for (const op of ops) {
      const entry = { branchId, commandId, type, label, ts, table: op.table, rowId: op.rowId, op: op.op, before: op.before, after: op.after }
      statements.push(changeRowStatement(entry, syncColumnsForChange(meta, branchId, op.table, op.full, shared), context))
      if (options.provenance) statements.push(provenanceStatement(options.provenance, ts))
    }
    statements.push(...derivedUpdateStatements(ops.map((op) => ({ table: op.table, row: op.full }))), ...(options.also ?? []))
    await this.db.executeBatch(statements)
  }

  undo(): Promise<CommandSummary | null> {
    return this.queue.add(() => this.undoNow())
  }

  redo(): Promise<CommandSummary | null> {
    return this.queue.add(() => this.redoNow())
  }

  async peekUndo(): Promise<CommandSummary | null> {
    const stacks = await this.linkedStacks()
    return stacks ? summaryOfEntry(stacks.undo) : flagUndoCandidate(this.db, this.branch())
  }

  async peekRedo(): Promise<CommandSummary | null> {
    const stacks = await this.linkedStacks()
    return stacks ? summaryOfEntry(stacks.redo) : flagRedoCandidate(this.db, this.branch())
  }

  /** The user's own undo and redo on the main line of a linked tree; null elsewhere. */
  async linkedStacks(): Promise<LinkedStacks | null> {
    if (this.branch() !== mainBranch) return null
    const meta = await readHubMeta(this.db)
    if (!isLinked(meta)) return null
    return computeLinkedStacks(await loadMainLineCommands(this.db), meta.accountId, this.inertTargets)
  }

  private async undoNow(): Promise<CommandSummary | null> {
    this.assertWritable()
    const stacks = await this.linkedStacks()
    if (stacks?.undo?.synced) return this.runHistory(stacks.undo, 'undo')
    const target = stacks ? summaryOfEntry(stacks.undo) : await flagUndoCandidate(this.db, this.branch())
    if (!target) return null
    const rows = await commandChanges(this.db, target.commandId, 0)
    if (rows.some((row) => row.op === 'bulk')) throw new BulkUndoError(target.label)
    if (!stacks && rows.some((row) => row.sync_state === 'synced')) throw new SharedUndoError(target.label)
    await this.replay(rows, 'undo', target.commandId)
    this.announce('undo', target)
    return target
  }

  private async redoNow(): Promise<CommandSummary | null> {
    this.assertWritable()
    const stacks = await this.linkedStacks()
    if (stacks?.redo && stacks.historyUndone.has(stacks.redo.commandId)) return this.runHistory(stacks.redo, 'redo')
    const target = stacks ? summaryOfEntry(stacks.redo) : await flagRedoCandidate(this.db, this.branch())
    if (!target) return null
    await this.replay(await commandChanges(this.db, target.commandId, 1), 'redo', target.commandId)
    this.announce('redo', target)
    return target
  }

  // Backward newest first, forward oldest first; the flags flip in the same batch.
  private async replay(rows: readonly ChangeLogRow[], direction: Direction, commandId: string): Promise<void> {
    const touched = await touches(this.db, rows)
    const ordered = direction === 'undo' ? [...rows].reverse().map(undoStatement) : rows.map(redoStatement)
    const flag =
      direction === 'undo'
        ? 'UPDATE changes SET undone = 1 WHERE command_id = ? AND undone = 0'
        : 'UPDATE changes SET undone = 0 WHERE command_id = ? AND undone = 1'
    await this.db.executeBatch([...ordered.filter(present), { sql: flag, params: [commandId] }, ...derivedUpdateStatements(touched)])
  }

  private async runHistory(target: MainLineCommand, direction: Direction): Promise<CommandSummary> {
    const rows = await commandChanges(this.db, target.commandId, 0)
    if (rows.some((row) => row.op === 'bulk')) throw new BulkUndoError(target.label)
    const command = direction === 'undo' ? historyUndo : historyRedo
    const now = this.now()
    const tx = new CommandTx(this.db, now)
    const args = { rows, targetLabel: target.label }
    await command.run(args, tx)
    if (tx.ops.length > 0) {
      await this.commit(uuidV7(), command.type, command.label(args, { now }, undefined), now, tx.ops, { refCommandId: target.commandId })
    } else {
      this.inertTargets.add(target.commandId)
    }
    const summary = summaryOfEntry(target)!
    this.announce(direction, summary)
    return summary
  }

  private announce(direction: Direction, target: CommandSummary): void {
    const payload = { commandId: target.commandId, type: target.type, label: target.label }
    this.events.emit(direction === 'undo' ? 'command.undone' : 'command.redone', payload)
  }

  private async logContext(): Promise<LogContext> {
    const meta = await readHubMeta(this.db)
    this.syncColumns ??= await hasSyncColumns(this.db)
    return { meta, syncColumns: this.syncColumns }
  }

  private async isShared(branchId: string): Promise<boolean> {
    const rows = await this.db.query('SELECT shared FROM branches WHERE id = ?', [branchId])
    return rows[0]?.shared === 1
  }
}
