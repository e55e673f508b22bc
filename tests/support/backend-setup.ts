// Each backend test file gets the proposal kinds the composition fills at start in the
// app: without them the engine can check and apply no accepted proposal.
import { aiProposalKinds } from '@/ai/proposals/aiProposalKinds'
import { archiveRecordProposals } from '@/archives/proposals/recordProposals'
import { installContributions } from '@/shell/contributions/contributions'

installContributions('ai', { slots: { 'ai.proposalKinds': aiProposalKinds } })
installContributions('archives', { slots: { 'ai.proposalKinds': [archiveRecordProposals] } })
