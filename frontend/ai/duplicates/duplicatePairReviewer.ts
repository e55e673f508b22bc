// The duplicates panel's and the merge dialog's reviewer: the AI's verdicts on the listed
// pairs, a review of more pairs, and deciding a verdict from the merge dialog.
import type { PairReviewer, PairVerdict } from '@/search/duplicates/pairReviewer'
import { pairKey } from '@/search/duplicates/scorePair'
import { useTreeStore } from '@/tree/stores/tree'
import { acceptProposalShown } from '../proposals/panel/acceptProposalShown'
import { getAiProposal, listAiProposals } from '../proposals/proposalRows'
import { protectedPersonIds } from '../redaction'
import { useAiStore } from '../stores/ai'
// Through the index, which names the review in the registry of AI features.
import { mergeRequestOfProposal, normalizeDuplicatePayload, rejectAsNotSame, reviewDuplicatePairs, sameDuplicateDecision, type DuplicatePayload } from '.'

export const duplicatePairReviewer: PairReviewer = {
  // The AI store reads the tree's AI settings as each tree opens.
  start: () => void useAiStore(),
  active: () => useAiStore().active,
  protectedPersons: (db) => protectedPersonIds(db),

  async verdicts(db) {
    const newest = new Map<string, PairVerdict>()
    for (const row of await listAiProposals(db, { kind: 'duplicate' })) {
      if (row.status === 'stale') continue
      const { keepId, dropId, verdict } = normalizeDuplicatePayload(JSON.parse(row.payload_json))
      const key = pairKey(keepId, dropId)
      if (newest.has(key)) continue
      newest.set(key, { verdict, confidence: row.confidence, status: row.status, explanation: row.explanation, proposedMerge: () => mergeRequestOfProposal(row) })
    }
    return newest
  },

  async review({ pairs, maxPairs, signal, planned, onProgress }) {
    const ai = useAiStore()
    return reviewDuplicatePairs(ai.featureContext(), {
      pairs,
      maxPairs,
      signal,
      confirm: (plan) => {
        planned(plan.pairs)
        return ai.confirmPlan('duplicates', plan)
      },
      onProgress,
    })
  },

  errorText: (failure) => useAiStore().errorText(failure),
  afterReview: () => useAiStore().afterFeatureRun(),

  async acceptMerge(proposalId, { keepId, dropId, choices }) {
    const db = useTreeStore().tree?.db
    const row = db ? await getAiProposal(db, proposalId) : null
    if (!row) return false
    const stored = normalizeDuplicatePayload(JSON.parse(row.payload_json))
    const edited: DuplicatePayload = { ...stored, keepId, dropId, action: 'merge', choices }
    return acceptProposalShown(proposalId, sameDuplicateDecision(stored, edited) ? undefined : edited)
  },

  async rejectMerge(proposalId, pair) {
    await useTreeStore().execute(rejectAsNotSame, { id: proposalId, ...pair })
  },
}
