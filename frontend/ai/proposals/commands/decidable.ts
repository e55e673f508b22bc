import type { CommandTx } from '@/versions/CommandTx'
import type { AiProposalRow } from '../proposalRows'

/** The proposal as the command sees it; only an open or set-aside proposal can still be decided. */
export async function decidableProposal(tx: CommandTx, id: string): Promise<AiProposalRow> {
  const row = (await tx.get('ai_proposals', id)) as AiProposalRow | null
  if (!row) throw new Error(`unknown AI proposal ${id}`)
  if (row.status !== 'open' && row.status !== 'later') throw new Error(`AI proposal ${id} is already ${row.status}`)
  return row
}
