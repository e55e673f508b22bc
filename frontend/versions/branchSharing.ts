// Sharing a branch with the people a tree is shared with is the hub's feature: the hub
// room fills this slot, and until it does the branch panel offers no sharing.
import { soleSlotEntry } from '@/shell/contributions/slots'
import type { TreeDb } from '@/tree/TreeDb'
import type { Branch } from './branchRecord'

export interface BranchSharing {
  /** Whether the open tree is linked to a hub whose account may write. */
  mayShare(): boolean
  share(db: Pick<TreeDb, 'query' | 'executeBatch'>, branchId: string): Promise<Branch>
  /** Commands of the branch the hub refused and took back, until the user has seen it. */
  countRefused(db: Pick<TreeDb, 'query'>, branchId: string): Promise<number>
  /** The user has seen the refusal: the refused commands stop being counted. */
  acknowledgeRefused(db: Pick<TreeDb, 'executeBatch'>, branchId: string): Promise<void>
  /** Starts a sync cycle at once, so what changed on a branch reaches the hub now. */
  syncNow(): void
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'versions.branchSharing': BranchSharing
  }
}

export function branchSharing(): BranchSharing | null {
  return soleSlotEntry('versions.branchSharing') ?? null
}
