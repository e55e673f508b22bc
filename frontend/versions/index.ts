export { readActiveBranch } from './activeBranch'
export type { Command, CommandEvent, CommandOp, CommandSummary, LabelContext } from './command'
export { CommandBus, type CommandBusOptions, type ExecuteAnswer, type ExecuteOptions, type Provenance } from './CommandBus'
export { CommandTx, type RowKeyInput } from './CommandTx'
export { BulkUndoError, SharedUndoError, WriteBlockedError } from './errors'
export {
  automaticSnapshotLabel,
  createSnapshot,
  getSnapshot,
  isAutoSnapshotDue,
  listSnapshots,
  openedSnapshotLabel,
  takeAutoSnapshotIfDue,
  type Snapshot,
  type SnapshotKind,
  type SnapshotOptions,
} from './snapshots'
export { getBranch, isBranchOpen, listBranches, type Branch, type BranchStatus } from './branchRecord'
export { createBranch, discardBranch, setBranchReview } from './branches'
export { switchBranch } from './branchSwitch'
export { branchConflicts, mergeBranch, mergeBranchCommand, type BranchConflict, type MergeChoices } from './branchMerge'
export { BranchError, type BranchErrorCode } from './errors'
