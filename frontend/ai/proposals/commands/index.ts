export * from './acceptProposal'
export * from './laterProposal'
export * from './rejectProposal'
