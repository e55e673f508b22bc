// The merge dialog as a verdict proposes it: its kept and dropped person, its id and
// its choices, so merging or rejecting there decides the proposal.
import type { MergeRequest } from '@/shell/stores/ui'
import type { AiProposalRow } from '../proposals/proposalRows'
import { normalizeDuplicatePayload } from './duplicatePayload'

export function mergeRequestOfProposal(row: AiProposalRow): MergeRequest {
  const { keepId, dropId, choices } = normalizeDuplicatePayload(JSON.parse(row.payload_json))
  return { a: keepId, b: dropId, proposalId: row.id, ...(choices ? { choices: { ...choices } } : {}) }
}
