// What the menu and the bars show of the tree's history: the labels of undo and redo, the
// last action, the active branch's name and its newest snapshot. The versions room answers
// these; until it does, there is no history.
import type { TreeDb } from '@/tree/TreeDb'
import type { Snapshot } from '@/versions/snapshots'
import { answerable } from './answerable'

export interface VersionState {
  /** The label of what undo would take back, or null. */
  undoLabel(): string | null
  /** The label of what redo would repeat, or null. */
  redoLabel(): string | null
  /** The label of the last executed, undone or redone command, or null. */
  lastAction(): string | null
  /** The branch's name, or its id when no branch has that id. */
  branchName(db: TreeDb, branchId: string): Promise<string>
  /** The branch's newest snapshot, or null when it has none. */
  newestSnapshot(db: TreeDb, branchId: string): Promise<Snapshot | null>
}

const answers = answerable<VersionState>('the version state', {
  undoLabel: () => null,
  redoLabel: () => null,
  lastAction: () => null,
  branchName: async (_db, branchId) => branchId,
  newestSnapshot: async () => null,
})

export const versionState = answers.asked
export const provideVersionState = answers.answer
