// A part of a taken-over archive record in the proposals panel: what it would add.
import type { ProposalKindView } from '@/ai/proposals/panel/proposalKindViews'

export const archiveProposalView: ProposalKindView = { body: () => import('../components/ArchiveProposalBody.vue') }
