// Takes in what a pull brought as a rebase of the main line: this device's
// unsettled commands are taken back, the pulled ones applied in hub order (this
// device's own recognised among them), the rest of the local ones laid on top, and
// a local command that no longer fits becomes a conflict. Reads the tree and gives
// one list of statements for the caller to run as one batch.
import { queryByIds } from '@/tree/idChunks'
import type { Statement } from '@/tree/sql'
import { upsertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import { readHubMeta } from '../hubMeta'
import type { PulledHubCommand } from '../transport/syncWire'
import { readUnsettledCommands, type LocalCommandGroup } from './localCommands'
import { checkPulledCommands, readSyncColumns } from './pulledCommands'
import { highestSeq, preloadRows, Rebase } from './rebase'
import { RowCache } from './RowCache'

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

function markStatement(lastPulled: number): Statement {
  return upsertStatement('meta', { key: 'last_pulled_hub_seq', value: String(lastPulled) })
}

function settledStatement(command: PulledHubCommand): Statement {
  return {
    sql:
      "UPDATE changes SET sync_state = 'synced', hub_seq = ? WHERE branch_id = ? AND command_id = ? " +
      "AND sync_state IN ('pending', 'rejected_rights', 'synced')",
    params: [command.hubSeq, mainBranch, command.commandId],
  }
}

/** Whether the pull brings exactly this device's oldest unsettled commands, in the same order and all standing. */
function isOwnReturn(pulled: readonly PulledHubCommand[], groups: readonly LocalCommandGroup[]): boolean {
  return (
    pulled.length <= groups.length &&
    pulled.every((command, k) => command.commandId === groups[k].id && groups[k].rows.every((row) => row.undone === 0))
  )
}

async function commandsInLog(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Set<string>> {
  const rows = await queryByIds(db, ids, (list) => `SELECT DISTINCT command_id FROM changes WHERE command_id IN (${list})`)
  return new Set(rows.map((row) => String(row.command_id)))
}

/**
 * The statements that take the pulled commands into the tree. Run it and its batch
 * in the command bus's exclusive section, so that the local commands it reads stay
 * as they are until the batch is written.
 */
export async function mergePulledCommands(db: Pick<TreeDb, 'query'>, commands: readonly PulledHubCommand[]): Promise<MergeResult> {
  const meta = await readHubMeta(db)
  if (commands.length > 0) checkPulledCommands(commands, await readSyncColumns(db))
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
