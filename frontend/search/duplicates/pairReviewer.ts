// Another room may judge the listed pairs: its verdicts show beside the pairs, a review
// asks it for more, and a merge request that comes with one of its proposals is decided
// through it. One reviewer at most.
import type { MergeRequest } from '@/shell/stores/ui'
import type { TreeDb } from '@/tree/TreeDb'
import type { MergeChoices } from '../merge/mergeRules'

export interface PersonPair {
  a: string
  b: string
}

export interface PairVerdict {
  verdict: 'same' | 'different' | 'unsure'
  confidence: number | null
  /** The proposal's status: open, later, accepted, rejected. */
  status: string
  explanation: string | null
  /** The merge dialog as the verdict proposes it. */
  proposedMerge(): MergeRequest
}

export interface PairReview {
  /** The given pairs, else the reviewer's own pick of the best new ones. */
  pairs?: readonly PersonPair[]
  maxPairs: number
  signal: AbortSignal
  /** Hears how many pairs the review will judge, before the user confirms it. */
  planned(total: number): void
  onProgress(done: number, total: number): void
}

export interface PairReviewOutcome {
  status: 'done' | 'declined' | 'cancelled' | 'budget' | 'failed'
  reviewed: number
  skippedKnown: number
  skippedLiving: readonly PersonPair[]
}

export interface MergeDecision {
  keepId: string
  dropId: string
  choices: MergeChoices
}

export interface PairReviewer {
  /** Begins to follow the open tree; called once, when the duplicates store starts. */
  start(): void
  /** Whether it judges pairs now. */
  active(): boolean
  /** The persons whose pairs it may not judge. */
  protectedPersons(db: TreeDb): Promise<Set<string>>
  /** Per pair key the newest verdict that still stands. */
  verdicts(db: TreeDb): Promise<Map<string, PairVerdict>>
  review(request: PairReview): Promise<PairReviewOutcome>
  /** The message shown for a review that failed. */
  errorText(failure: unknown): string
  /** Runs after every review, whatever came of it. */
  afterReview(): Promise<void>
  /** Merging accepts the proposal the request came with, edited as decided; true when applied. */
  acceptMerge(proposalId: string, decision: MergeDecision): Promise<boolean>
  /** Keeping the two apart rejects that proposal. */
  rejectMerge(proposalId: string, pair: PersonPair): Promise<void>
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'search.pairReviewer': PairReviewer
  }
}
