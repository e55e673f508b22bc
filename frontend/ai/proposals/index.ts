// Proposals of AI features: their rows, decision commands and the appliers.
export * from './acceptAiProposal'
export * from './appliers'
export * from './commands'
export * from './proposalRows'
