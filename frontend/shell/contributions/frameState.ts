// What the frame asks of the open tree without knowing the feature that holds it: the
// tree room answers these; until it does, no tree counts as open.
import type { TreeDb } from '@/tree/TreeDb'
import { answerable } from './answerable'

export interface FrameState {
  /** Whether a tree is open: the actions that work on a tree are enabled only then. */
  treeOpen(): boolean
  /** The open tree's name, null without a tree. */
  treeName(): string | null
  /** The open tree's database handle, null without a tree. */
  treeDb(): TreeDb | null
  /** The live tree's database handle: unlike `treeDb`, the same while an earlier moment is shown. */
  liveTreeDb(): TreeDb | null
  /** The id of the branch the tree is on. */
  activeBranch(): string
  /** Calls the listener after every change of the open tree's data; gives the way to stop. */
  onDataChange(listener: () => void): () => void
  /** Leaves a view of the tree's past, so its copy does not outlive the program. */
  leaveView(): Promise<void>
}

const openTree = answerable<FrameState>("the frame's state", {
  treeOpen: () => false,
  treeName: () => null,
  treeDb: () => null,
  liveTreeDb: () => null,
  activeBranch: () => 'main',
  onDataChange: () => () => {},
  leaveView: async () => {},
})

export const frameState = openTree.asked
export const provideFrameState = openTree.answer
