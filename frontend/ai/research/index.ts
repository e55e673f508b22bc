// The research assistant: clues found by fixed rules, an AI's verdict on them stored
// as proposals of the kinds `link` and `research`, and the applier of those.
import { registerAiFeature } from '../features/registry'
import { researchFeature, reviewResearchCandidates } from './reviewResearchCandidates'

registerAiFeature({ id: researchFeature, labelKey: 'ai.features.research', run: reviewResearchCandidates })

export * from './candidate'
export * from './findResearchCandidates'
export * from './researchApplier'
export * from './researchModel'
export * from './researchPayload'
export * from './reviewResearchCandidates'
