// A duplicate verdict in the proposals panel: the pair and the verdict, the facts the
// AI decided on, and a merge verdict accepted through the merge dialog.
import { useUiStore } from '@/shell/stores/ui'
import type { ProposalKindView } from '../proposals/panel/proposalKindViews'
import { shownJson } from '../proposals/proposalRows'
import { normalizeDuplicatePayload } from './duplicatePayload'
import { mergeRequestOfProposal } from './mergeRequest'

export interface DuplicateEvidence {
  score?: number
  decisiveFacts: string[]
}

/** Evidence read back leniently: only a numeric score and the text facts count. */
export function duplicateEvidence(evidence: unknown): DuplicateEvidence {
  const raw = (typeof evidence === 'object' && evidence !== null ? evidence : {}) as Record<string, unknown>
  const facts = Array.isArray(raw.decisiveFacts) ? raw.decisiveFacts.filter((fact): fact is string => typeof fact === 'string') : []
  return typeof raw.score === 'number' && Number.isFinite(raw.score) ? { score: raw.score, decisiveFacts: facts } : { decisiveFacts: facts }
}

export const duplicateProposalView: ProposalKindView = {
  body: () => import('./components/DuplicateProposalBody.vue'),
  evidenceLines: (proposal) => duplicateEvidence(shownJson(proposal.evidence_json)).decisiveFacts,
  // A payload without its pair is accepted directly, where it fails with its own error.
  acceptInstead(proposal) {
    const { keepId, dropId, action } = normalizeDuplicatePayload(shownJson(proposal.payload_json))
    if (action !== 'merge' || typeof keepId !== 'string' || typeof dropId !== 'string') return false
    useUiStore().mergeRequest = mergeRequestOfProposal(proposal)
    return true
  },
}
