// Sends a shared branch's waiting commands to the hub: in pushes of at most 200 commands
// and the byte limit, a command too large for a push in parts, and the first push of a
// branch the hub does not know yet creating it there.
import { chunked, placeholderList, queryByIds } from '@/tree/idChunks'
import { readMeta } from '@/tree/keyValues'
import { undoStatement } from '@/tree/replay'
import { branchStatusAgreedKey } from '@/tree/schema/keys'
import type { SqlValue, Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import type { Branch } from '@/versions/branchRecord'
import type { ChangeLogRow } from '@/versions/changeLog'
import { pendingCommands } from '../pendingCommands'
import { pushInBatches } from '../pushBatches'
import { pushResultStatements } from '../pushResults'
import type { PushAnswer } from '../transport/syncWire'
import { checkVersion } from '../merge/versionVerdict'
import type { SharedBranchContext } from './sharedBranchContext'
import { upsertStatement } from '@/tree/statements'
import { writeDirectly } from '@/tree/directWrites'

const commandsPerPush = 200

export function agreedStatusStatement(branchId: string, status: string): Statement {
  return upsertStatement('meta', { key: branchStatusAgreedKey(branchId), value: status })
}

/** Whether the hub has acknowledged the branch: only then is a status agreed for it. */
export async function isBranchKnown(db: Pick<TreeDb, 'query'>, branchId: string): Promise<boolean> {
  return (await readMeta(db, branchStatusAgreedKey(branchId))) !== null
}

/** Gives whether the tables changed: only when the branch is active and the hub refused something. */
export async function pushSharedBranch(ctx: SharedBranchContext, branch: Branch, active: boolean): Promise<boolean> {
  const hubBranchId = branch.hubBranchId ?? branch.id
  let known = await isBranchKnown(ctx.db, branch.id)
  const refused: string[] = []

  async function record(answer: PushAnswer): Promise<void> {
    checkVersion(answer)
    const statements = pushResultStatements(answer.results)
    if (!known) statements.push(agreedStatusStatement(branch.id, 'open'))
    if (statements.length > 0) await writeDirectly(ctx.db, 'sync', statements)
    known = true
    for (const result of answer.results) if (result.status !== 'accepted') refused.push(result.commandId)
  }

  await pushInBatches(await pendingCommands(ctx.db, branch.id), {
    maxCommands: commandsPerPush,
    pushBytes: ctx.pushBytes,
    partBytes: ctx.partBytes,
    async sendBatch(commands, forced) {
      // The first push of a branch the hub does not know yet creates it, even empty.
      if (commands.length === 0 && !(forced && !known)) return
      const create = known ? {} : { create: { name: branch.name, forkedAtHubSeq: branch.forkedAtHubSeq ?? 0 } }
      await record(await ctx.transport.pushBranch(ctx.hubTreeId, hubBranchId, { ...create, commands }))
    },
    sendPart: (body) => ctx.transport.pushBranchPart(ctx.hubTreeId, hubBranchId, body),
    recordParts: record,
  })

  if (refused.length === 0) return false
  if (active) {
    await ctx.exclusive(() => revertRefusedCommands(ctx, branch.id, refused))
    return true
  }
  // An inactive branch's rows are not in the tables: marking them undone is enough.
  await writeDirectly(ctx.db, 'sync', markUndone(branch.id, refused))
  return false
}

function markUndone(branchId: string, commandIds: readonly string[]): Statement[] {
  return chunked(commandIds).map((ids) => ({
    sql: `UPDATE changes SET undone = 1 WHERE branch_id = ? AND command_id IN (${placeholderList(ids.length)})`,
    params: [branchId, ...ids],
  }))
}

/** Takes the refused commands of the active branch back out of the tables, newest row first. */
export async function revertRefusedCommands(ctx: SharedBranchContext, branchId: string, commandIds: readonly string[]): Promise<void> {
  const rows = await queryByIds<ChangeLogRow & Record<string, SqlValue>>(
    ctx.db,
    commandIds,
    (list) => `SELECT * FROM changes WHERE branch_id = ? AND undone = 0 AND command_id IN (${list})`,
    [branchId],
  )
  rows.sort((a, b) => b.seq - a.seq)
  const statements: Statement[] = []
  for (const row of rows) {
    const statement = undoStatement(row)
    if (statement) statements.push(statement)
  }
  await writeDirectly(ctx.db, 'hubChanges', [...statements, ...markUndone(branchId, commandIds), ...searchIndexRebuildStatements()])
}
