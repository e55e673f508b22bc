// Online archives: searching Open Archives through the back end, taking a record over
// as proposals for a person, and the applier that lands each accepted part.
import { registerProposalApplier } from '@/ai/proposals/appliers'
import { archiveApplier } from './proposals/archiveApplier'
import { archiveProposalKind } from './proposals/proposeArchiveRecord'

registerProposalApplier(archiveProposalKind, archiveApplier)

export * from './archiveCommands'
export * from './ArchiveError'
export * from './archiveQuery'
export * from './archiveRecord'
export * from './archiveRecordUrl'
export * from './archiveSites'
export * from './archiveTransport'
export * from './archiveFetch'
export * from './archiveValues'
export * from './parseArchiveRecord'
export * from './parseArchiveSearch'
export * from './searchArchive'
export * from './queries/archiveQueryForPerson'
export * from './proposals/archivePayload'
export * from './proposals/proposeArchiveRecord'
export * from './proposals/recordRules'
