// The trees the start screen and the file menu offer: the recent list and opening one of
// them, answered by the tree room; until it answers, there are none.
import { answerable } from './answerable'

export interface RecentTrees {
  /** Folder paths of the trees opened last, newest first. */
  paths(): readonly string[]
  /** Reads the recent list again. */
  refresh(): Promise<void>
  /** Opens the tree in that folder; false when it failed, with the failure in `failure`. */
  open(path: string): Promise<boolean>
  /** The text of the last failed create, open, close, backup or restore, or null. */
  failure(): string | null
}

const recent = answerable<RecentTrees>('the recent trees', {
  paths: () => [],
  refresh: async () => {},
  open: async () => false,
  failure: () => null,
})

export const recentTrees = recent.asked
export const provideRecentTrees = recent.answer
