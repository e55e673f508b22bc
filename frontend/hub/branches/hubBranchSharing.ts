// The hub shares the tree's branches: it answers the branch panel's and the version
// store's sharing through the versions room's slot.
import type { BranchSharing } from '@/versions/branchSharing'
import { useSyncStore } from '../stores/sync'
import { acknowledgeRefused, countRefused, shareBranch } from './shareBranch'

/** The open tree is linked to a hub whose account may write. */
export function accountMayShare(): boolean {
  const sync = useSyncStore()
  return sync.linked && sync.role !== 'viewer'
}

export const hubBranchSharing: BranchSharing = {
  mayShare: accountMayShare,
  share: shareBranch,
  countRefused,
  acknowledgeRefused,
  syncNow: () => void useSyncStore().syncNow(),
}
