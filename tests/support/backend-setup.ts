// Each backend test file gets what the composition fills at start in the app and the
// engine and stores rely on: the derived rows the engine keeps (the full-text index and
// the person list's keys), the proposal kinds, without which the engine can check and
// apply no accepted proposal, and the reviewer of duplicate pairs.
import '@/search/searchIndexUpkeep'
import '@/records/persons/listKeyUpkeep'
import { duplicatePairReviewer } from '@/ai/duplicates/duplicatePairReviewer'
import { aiProposalKinds } from '@/ai/proposals/aiProposalKinds'
import { archiveRecordProposals } from '@/archives/proposals/recordProposals'
import { installContributions } from '@/shell/contributions/contributions'

installContributions('ai', { slots: { 'ai.proposalKinds': aiProposalKinds, 'search.pairReviewer': [duplicatePairReviewer] } })
installContributions('archives', { slots: { 'ai.proposalKinds': [archiveRecordProposals] } })
