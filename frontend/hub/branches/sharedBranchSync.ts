// The two shared-branch runs of a sync cycle: after the main line's exchange, every
// shared branch pushed, adopted or brought up to date; and, while a shared branch is
// active, that branch alone in place of the main line.
import { uuidV7 } from '@/tree/uuid'
import type { Branch } from '@/versions/branchRecord'
import { getBranch, isBranchOpen, listBranches } from '@/versions/branchRecord'
import { readHubMeta } from '../hubMeta'
import { agreeBranchStatus } from './agreeBranchStatus'
import type { HubBranch } from '../transport/syncWire'
import type { BranchTransport } from './sharedBranchContext'
import { pullSharedBranch } from './pullSharedBranch'
import { agreedStatusStatement, isBranchKnown, pushSharedBranch } from './pushSharedBranch'
import { sharedBranchContext, type SharedBranchContext, type SharedBranchOptions } from './sharedBranchContext'
import { writeDirectly } from '@/tree/directWrites'

/**
 * The local change-log position that matches a hub sequence number on the main line,
 * or null while the main line has not been pulled that far.
 */
export async function localSeqForHubSeq(ctx: Pick<SharedBranchContext, 'db'>, hubSeq: number): Promise<number | null> {
  const lastPulled = (await readHubMeta(ctx.db)).lastPulledHubSeq ?? 0
  if (lastPulled < hubSeq) return null
  const [row] = await ctx.db.query<{ seq: number }>(
    "SELECT COALESCE(MAX(seq), 0) AS seq FROM changes WHERE branch_id = 'main' AND hub_seq IS NOT NULL AND hub_seq <= ?",
    [hubSeq],
  )
  return row?.seq ?? 0
}

async function hasWaitingCommands(ctx: SharedBranchContext, branchId: string): Promise<boolean> {
  const rows = await ctx.db.query("SELECT 1 FROM changes WHERE branch_id = ? AND undone = 0 AND sync_state IN ('pending', 'rejected_rights') LIMIT 1", [
    branchId,
  ])
  return rows.length > 0
}

async function adopt(ctx: SharedBranchContext, hub: HubBranch, forkedAtSeq: number): Promise<Branch | null> {
  const id = uuidV7()
  await writeDirectly(ctx.db, 'sync', [
    {
      sql: `INSERT INTO branches (id, name, parent_branch_id, forked_at_seq, created_at, note, status, shared, hub_branch_id, forked_at_hub_seq, last_pulled_hub_seq, author_id)
            VALUES (?, ?, 'main', ?, ?, NULL, ?, 1, ?, ?, 0, ?)`,
      params: [id, hub.name, forkedAtSeq, ctx.now(), hub.status, hub.id, hub.forkedAtHubSeq, hub.authorId],
    },
    agreedStatusStatement(id, hub.status),
  ])
  return getBranch(ctx.db, id)
}

const findByHubId = async (ctx: SharedBranchContext, hubId: string) => (await listBranches(ctx.db)).find((branch) => branch.hubBranchId === hubId)

export async function syncSharedBranches(
  db: SharedBranchContext['db'],
  transport: BranchTransport,
  hubTreeId: string,
  options: SharedBranchOptions = {},
): Promise<{ changed: boolean }> {
  const ctx = sharedBranchContext(db, transport, hubTreeId, options)
  let changed = false
  for (const branch of await listBranches(db)) {
    if (!branch.shared || branch.hubBranchId === null || !isBranchOpen(branch)) continue
    if (!(await isBranchKnown(ctx.db, branch.id)) || (await hasWaitingCommands(ctx, branch.id))) await pushSharedBranch(ctx, branch, false)
  }
  for (const hub of await transport.listBranches(hubTreeId)) {
    let local = await findByHubId(ctx, hub.id)
    if (local) {
      if (await agreeBranchStatus(ctx, local, hub)) {
        local = (await getBranch(db, local.id)) ?? local
        changed = true
      }
    } else {
      if (hub.status === 'merged' || hub.status === 'discarded') continue
      const forkedAt = await localSeqForHubSeq(ctx, hub.forkedAtHubSeq)
      if (forkedAt === null) continue
      local = (await adopt(ctx, hub, forkedAt)) ?? undefined
      changed = true
    }
    if (local && isBranchOpen(local) && hub.head !== null && hub.head > (local.lastPulledHubSeq ?? 0)) {
      if ((await pullSharedBranch(ctx, local, false)) > 0) changed = true
    }
  }
  return { changed }
}

/** In place of the main line's cycle while the active branch is shared; the main line waits. */
export async function cycleSharedBranch(
  db: SharedBranchContext['db'],
  transport: BranchTransport,
  hubTreeId: string,
  branch: Branch,
  options: SharedBranchOptions = {},
): Promise<{ changed: boolean }> {
  const ctx = sharedBranchContext(db, transport, hubTreeId, options)
  let changed = await pushSharedBranch(ctx, branch, true)
  const current = (await getBranch(db, branch.id)) ?? branch
  const hub = (await transport.listBranches(hubTreeId)).find((entry) => entry.id === current.hubBranchId)
  if (!hub) return { changed }
  if (await agreeBranchStatus(ctx, current, hub)) changed = true
  if (hub.head !== null && hub.head > (current.lastPulledHubSeq ?? 0)) {
    const reread = (await getBranch(db, branch.id)) ?? current
    if ((await pullSharedBranch(ctx, reread, true)) > 0) changed = true
  }
  return { changed }
}
