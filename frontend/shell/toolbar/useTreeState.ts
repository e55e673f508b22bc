// What the toolbar and the status row read from the open tree: the active branch's
// name and its newest snapshot, reloaded after every change and branch switch.
import { branchName } from '@/versions/activeBranch'
import { listSnapshots, type Snapshot } from '@/versions/snapshots'
import { useTreeStore } from '@/tree/stores/tree'
import { useTreeQuery } from '../queries/useTreeQuery'

export function useActiveBranchName() {
  const treeStore = useTreeStore()
  return useTreeQuery((db) => branchName(db, treeStore.activeBranch), '', [() => treeStore.activeBranch])
}

export function useNewestSnapshot() {
  const treeStore = useTreeStore()
  return useTreeQuery<Snapshot | null>(
    async (db) => (await listSnapshots(db, treeStore.activeBranch))[0] ?? null,
    null,
    [() => treeStore.activeBranch],
  )
}
