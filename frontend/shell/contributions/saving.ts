// Whether the tree's changes are in its file, and waiting until they are: answered by the
// tree room; until it answers, there is nothing to save.
import type { SaveState } from '@/tree/stores/save'
import { answerable } from './answerable'

/** What `settle` gives when the time ran out while writes were still under way. */
export const flushTimeout = 'timeout'

export interface Saving {
  state(): SaveState
  /** The last failed write's text, or null. */
  failure(): string | null
  /** Waits for the queued commands and the writes under way; gives `flushTimeout`, the failure, or null. */
  settle(): Promise<string | null>
}

const answers = answerable<Saving>('the save state', {
  state: () => 'saved',
  failure: () => null,
  settle: async () => null,
})

export const saving = answers.asked
export const provideSaving = answers.answer
