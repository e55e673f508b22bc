// Proposals of AI features: their rows, decision commands and the appliers of the
// kinds `field` and `fact`.
import { registerProposalApplier } from './appliers'
import { factApplier } from './factApplier'
import { fieldApplier } from './fieldApplier'

registerProposalApplier('field', fieldApplier)
registerProposalApplier('fact', factApplier)

export * from './acceptAiProposal'
export * from './appliers'
export * from './commands'
export * from './proposalRows'
