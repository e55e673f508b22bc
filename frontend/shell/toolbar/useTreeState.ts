// What the toolbar and the status row read from the open tree: the active branch's
// name and its newest snapshot, reloaded after every change and branch switch.
import type { Snapshot } from '@/versions/snapshots'
import { frameState } from '../contributions/frameState'
import { versionState } from '../contributions/versionState'
import { useTreeQuery } from '../queries/useTreeQuery'

export function useActiveBranchName() {
  return useTreeQuery((db) => versionState.branchName(db, frameState.activeBranch()), '', [() => frameState.activeBranch()])
}

export function useNewestSnapshot() {
  return useTreeQuery<Snapshot | null>((db) => versionState.newestSnapshot(db, frameState.activeBranch()), null, [
    () => frameState.activeBranch(),
  ])
}
