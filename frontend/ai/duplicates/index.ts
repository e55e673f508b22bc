// AI verdicts on duplicate pairs: the review and the command that rejects a verdict by
// marking the pair as different.
import { registerAiFeature } from '../features/registry'
import { reviewDuplicatePairs } from './reviewDuplicatePairs'

registerAiFeature({ id: 'duplicates', labelKey: 'ai.features.duplicates', run: reviewDuplicatePairs })

export * from './commands/rejectAsNotSame'
export * from './duplicatePayload'
export * from './mergeRequest'
export * from './reviewDuplicatePairs'
