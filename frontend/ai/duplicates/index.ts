// AI verdicts on duplicate pairs: the review, the applier of its proposals and the
// command that rejects a verdict by marking the pair as different.
import { registerProposalApplier } from '../proposals/appliers'
import { duplicateApplier } from './duplicateApplier'

registerProposalApplier('duplicate', duplicateApplier)

export * from './commands/rejectAsNotSame'
export * from './duplicatePayload'
export * from './reviewDuplicatePairs'
