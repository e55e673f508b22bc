// Merging a branch into the main line: the conflicts between what each side
// changed since the fork, and the command that brings the branch's changes over
// as one undoable step of the main line.
import { parseRowKey } from '@/tree/rowKeys'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { readActiveBranch } from './activeBranch'
import { mainBranch, requireBranch, requireOpen, type Branch } from './branchRecord'
import { switchBranch, switchStatements } from './branchSwitch'
import type { Command } from './command'
import type { CommandBus, ExecuteAnswer } from './CommandBus'
import type { CommandTx } from './CommandTx'
import { diffChanges, endOfLog, type DiffLine } from './diff'
import { BranchError } from './errors'
import { dependantsCheck } from './mergeDependants'
import { createSnapshot } from './snapshots'

export type ConflictKind = 'both_changed' | 'deleted_in_main' | 'deleted_in_branch'

export interface BranchConflict {
  key: string
  table: string
  rowId: string
  personId: string | null
  field: string | null
  kind: ConflictKind
  branchValue: SqlValue | Row | null
  mainValue: SqlValue | Row | null
}

export type MergeSide = 'main' | 'branch'
export type MergeChoices = Record<string, MergeSide>

export interface MergeResult {
  applied: number
  skipped: number
}

export const mergeCommandType = 'branch.merge'
export const mergeLabel = 'Branch samengevoegd'

function rowKeyText(table: string, rowId: string): string {
  return `${table}\u0000${rowId}`
}

export function wholeRowKey(table: string, rowId: string): string {
  return [table, rowId, '*'].join('|')
}

function fieldKey(table: string, rowId: string, field: string): string {
  return [table, rowId, field].join('|')
}

function changedValues(line: DiffLine): Row {
  if (line.kind === 'update') return { [line.field!]: line.after as SqlValue }
  return line.after as Row
}

function mainUpdatesText(lines: readonly DiffLine[]): string {
  return lines
    .filter((line) => line.kind === 'update')
    .map((line) => `${line.field}: ${String(line.after)}`)
    .join(', ')
}

/** The conflicts of the branch's lines against the main line's lines over the same range. */
export function findConflicts(theirs: readonly DiffLine[], mine: readonly DiffLine[]): BranchConflict[] {
  const mineByRow = new Map<string, DiffLine[]>()
  for (const line of mine) {
    const key = rowKeyText(line.table, line.rowId)
    const lines = mineByRow.get(key)
    if (lines) lines.push(line)
    else mineByRow.set(key, [line])
  }
  const conflicts: BranchConflict[] = []
  for (const line of theirs) {
    const main = mineByRow.get(rowKeyText(line.table, line.rowId))
    if (!main) continue
    const base = { table: line.table, rowId: line.rowId, personId: line.personId }
    const mainUpdates = main.filter((other) => other.kind === 'update')
    if (main.some((other) => other.kind === 'delete') && line.kind !== 'delete') {
      conflicts.push({ ...base, key: wholeRowKey(line.table, line.rowId), field: null, kind: 'deleted_in_main', branchValue: changedValues(line), mainValue: null })
    } else if (line.kind === 'delete' && mainUpdates.length > 0) {
      conflicts.push({ ...base, key: wholeRowKey(line.table, line.rowId), field: null, kind: 'deleted_in_branch', branchValue: null, mainValue: mainUpdatesText(mainUpdates) })
    } else if (line.kind === 'update') {
      const other = mainUpdates.find((candidate) => candidate.field === line.field && candidate.after !== line.after)
      if (other) {
        conflicts.push({ ...base, key: fieldKey(line.table, line.rowId, line.field!), field: line.field, kind: 'both_changed', branchValue: line.after, mainValue: other.after })
      }
    }
  }
  return conflicts
}

interface Sides {
  theirs: DiffLine[]
  conflicts: BranchConflict[]
}

async function sides(db: Pick<TreeDb, 'query'>, branch: Branch): Promise<Sides> {
  const fork = branch.forkedAtSeq ?? 0
  const [theirs, mine] = await Promise.all([diffChanges(db, fork, endOfLog, branch.id), diffChanges(db, fork, endOfLog, mainBranch)])
  return { theirs, conflicts: findConflicts(theirs, mine) }
}

export async function branchConflicts(db: Pick<TreeDb, 'query'>, id: string): Promise<BranchConflict[]> {
  return (await sides(db, await requireBranch(db, id))).conflicts
}

async function mergeInto(tx: CommandTx, branchId: string, choices: MergeChoices): Promise<MergeResult> {
  const branch = await requireBranch(tx, branchId)
  requireOpen(branch)
  const { theirs, conflicts } = await sides(tx, branch)
  const byKey = new Map(conflicts.map((conflict) => [conflict.key, conflict]))
  const takesBranch = (key: string) => choices[key] === 'branch'
  const patches = new Map<string, { table: string; rowId: string; patch: Row }>()
  const deletes: DiffLine[] = []
  let applied = 0
  let skipped = 0
  for (const line of theirs) {
    const key = parseRowKey(line.table, line.rowId)
    const whole = byKey.get(wholeRowKey(line.table, line.rowId))
    if (line.kind === 'insert') {
      if (await tx.get(line.table, key)) skipped++
      else {
        tx.insert(line.table, line.after as Row)
        applied++
      }
    } else if (line.kind === 'delete') {
      if (whole && !takesBranch(whole.key)) skipped++
      else deletes.push(line)
    } else {
      const field = fieldKey(line.table, line.rowId, line.field!)
      if (whole?.kind === 'deleted_in_main' || (byKey.has(field) && !takesBranch(field))) {
        skipped++
        continue
      }
      const rowKey = rowKeyText(line.table, line.rowId)
      const entry = patches.get(rowKey) ?? { table: line.table, rowId: line.rowId, patch: {} }
      entry.patch[line.field!] = line.after as SqlValue
      patches.set(rowKey, entry)
    }
  }
  for (const { table, rowId, patch } of patches.values()) {
    const key = parseRowKey(table, rowId)
    if (!(await tx.get(table, key))) continue
    await tx.update(table, key, patch)
    applied += Object.keys(patch).length
  }
  // Deletes come last, once every kept row is in place: a row that others still
  // hang on stays, so the database never removes or empties rows the log does not see.
  const leavesDependants = await dependantsCheck(tx)
  for (const line of deletes) {
    const key = parseRowKey(line.table, line.rowId)
    const current = await tx.get(line.table, key)
    if (!current || (await leavesDependants(line.table, current))) skipped++
    else {
      await tx.delete(line.table, key)
      applied++
    }
  }
  await tx.update('branches', branchId, { status: 'merged' })
  return { applied, skipped }
}

export function mergeBranchCommand(branchId: string, choices: MergeChoices): Command<void, MergeResult> {
  return {
    type: mergeCommandType,
    label: () => mergeLabel,
    run: (_args, tx) => mergeInto(tx, branchId, choices),
  }
}

export interface MergeBranchOptions {
  /** Called once the main line's data is back, before the command runs, so the bus records on it. */
  onMainActive?: () => void
  /** Called when the merge failed and the former branch is active again. */
  onRestored?: (branchId: string) => void
  appVersion?: string | null
}

/**
 * Takes a snapshot of the main line, switches to it and runs the merge command.
 * When the command fails, the former branch, its data and the snapshots are as they were.
 */
export async function mergeBranch(
  db: TreeDb,
  bus: CommandBus,
  id: string,
  choices: MergeChoices,
  options: MergeBranchOptions = {},
): Promise<ExecuteAnswer<MergeResult>> {
  if (id === mainBranch) throw new BranchError('is_main', 'the main line cannot be merged')
  const branch = await requireBranch(db, id)
  requireOpen(branch)
  bus.assertWritable()
  const formerBranch = await readActiveBranch(db)
  const snapshot = await createSnapshot(db, {
    label: `Vóór samenvoegen van "${branch.name}"`,
    kind: 'pre_merge',
    appVersion: options.appVersion ?? null,
  })
  try {
    await switchBranch(db, mainBranch)
    options.onMainActive?.()
    return await bus.execute(mergeBranchCommand(id, choices), undefined)
  } catch (failure) {
    await putBack(db, formerBranch, snapshot?.id ?? null)
    options.onRestored?.(formerBranch)
    throw failure
  }
}

// Back to the branch the user was on, without the checks of a switch the user asks for:
// it only undoes what the merge wrote before its command failed.
async function putBack(db: TreeDb, formerBranch: string, snapshotId: string | null): Promise<void> {
  const [from, to] = await Promise.all([requireBranch(db, await readActiveBranch(db)), requireBranch(db, formerBranch)])
  const statements: Statement[] = from.id === to.id ? [] : (await switchStatements(db, from, to)).statements
  if (snapshotId) statements.push({ sql: 'DELETE FROM snapshots WHERE id = ?', params: [snapshotId] })
  if (statements.length > 0) await db.executeBatch(statements)
}
