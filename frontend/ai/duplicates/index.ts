// AI verdicts on duplicate pairs: the review, the applier of its proposals and the
// command that rejects a verdict by marking the pair as different.
import { registerAiFeature } from '../features/registry'
import { registerProposalApplier } from '../proposals/appliers'
import { duplicateApplier } from './duplicateApplier'
import { reviewDuplicatePairs } from './reviewDuplicatePairs'

registerProposalApplier('duplicate', duplicateApplier)
registerAiFeature({ id: 'duplicates', labelKey: 'ai.features.duplicates', run: reviewDuplicatePairs })

export * from './commands/rejectAsNotSame'
export * from './duplicatePayload'
export * from './mergeRequest'
export * from './reviewDuplicatePairs'
