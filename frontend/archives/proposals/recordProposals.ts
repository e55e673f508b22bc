// The proposals of a taken-over archive record: their applier and their view in the proposals panel.
import type { ProposalKind } from '@/ai/proposals/proposalKinds'
import { archiveApplier } from './archiveApplier'
import { archiveProposalView } from './proposalView'
import { archiveProposalKind } from './proposeArchiveRecord'

export const archiveRecordProposals: ProposalKind = { kind: archiveProposalKind, applier: archiveApplier, view: archiveProposalView }
