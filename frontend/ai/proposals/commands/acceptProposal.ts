import type { Command } from '@/versions/command'
import { proposalApplier } from '../appliers'
import { proposalPayload, type AiProposalStatus } from '../proposalRows'
import { decidableProposal } from './decidable'

export interface AcceptProposalArgs {
  id: string
  /** The payload as the user changed it; the stored one when absent. */
  edited?: unknown
}

export interface AcceptResult {
  applied: boolean
  status: AiProposalStatus
}

/** Applies the proposal and records its new status in one change, so one undo reverts both. */
export const acceptProposal: Command<AcceptProposalArgs, AcceptResult> = {
  type: 'ai.proposal.accept',
  label: (_args, _context, result) => (result.applied ? 'AI-voorstel geaccepteerd' : 'AI-voorstel verouderd'),
  async run({ id, edited }, tx) {
    const row = await decidableProposal(tx, id)
    const applier = proposalApplier(row.kind)
    const payload = proposalPayload(row, edited)
    if (!(await applier.validate(row, payload, tx))) {
      await tx.update('ai_proposals', id, { status: 'stale', decided_at: tx.now })
      return { applied: false, status: 'stale' }
    }
    await applier.apply(row, payload, tx)
    const status = edited === undefined ? 'accepted' : 'edited'
    await tx.update('ai_proposals', id, {
      status,
      decided_at: tx.now,
      ...(edited === undefined ? {} : { payload_json: JSON.stringify(edited) }),
    })
    return { applied: true, status }
  },
}
