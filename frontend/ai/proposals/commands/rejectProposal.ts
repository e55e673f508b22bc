import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'
import { decidableProposal } from './decidable'

export interface RejectProposalArgs {
  id: string
  reason?: string
}

/** A reason of only blanks is no reason. */
export async function rejectProposalIn(tx: CommandTx, id: string, reason?: string): Promise<void> {
  await decidableProposal(tx, id)
  const trimmed = reason?.trim()
  await tx.update('ai_proposals', id, { status: 'rejected', reject_reason: trimmed || null, decided_at: tx.now })
}

export const rejectProposal: Command<RejectProposalArgs, void> = {
  type: 'ai.proposal.reject',
  label: () => 'AI-voorstel afgewezen',
  run: ({ id, reason }, tx) => rejectProposalIn(tx, id, reason),
}
