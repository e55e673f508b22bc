// Keeps a shared branch's status equal on both sides: the side that changed since the
// last agreement wins, and this device when both did.
import { readMeta } from '@/tree/keyValues'
import { branchStatusAgreedKey } from '@/tree/schema/keys'
import type { Branch } from '@/versions/branchRecord'
import { SyncError } from '../SyncError'
import type { HubBranch, HubBranchStatus } from '../transport/syncWire'
import { agreedStatusStatement } from './pushSharedBranch'
import type { SharedBranchContext } from './sharedBranchContext'
import { writeDirectly } from '@/tree/directWrites'

/** Gives whether the local branch changed. */
export async function agreeBranchStatus(ctx: SharedBranchContext, local: Branch, hub: HubBranch): Promise<boolean> {
  const agreed = (await readMeta(ctx.db, branchStatusAgreedKey(local.id))) ?? 'open'
  if (local.status !== agreed) {
    if (hub.status !== local.status) {
      try {
        await ctx.transport.setBranchStatus(ctx.hubTreeId, hub.id, local.status as HubBranchStatus)
      } catch (failure) {
        // The hub may take it at the next cycle; until then nothing is agreed.
        if (failure instanceof SyncError && (failure.kind === 'server' || failure.kind === 'refused')) return false
        throw failure
      }
    }
    await writeDirectly(ctx.db, 'sync', [agreedStatusStatement(local.id, local.status)])
    return false
  }
  if (hub.status === local.status) return false
  await writeDirectly(ctx.db, 'sync', [
    { sql: 'UPDATE branches SET status = ? WHERE id = ?', params: [hub.status, local.id] },
    agreedStatusStatement(local.id, hub.status),
  ])
  return true
}
