import { markPairNotSame } from '@/search/duplicates/commands/markNotSame'
import type { Command } from '@/versions/command'
import { rejectProposalIn } from '../../proposals/commands/rejectProposal'
import { decidableProposal } from '../../proposals/commands/decidable'

export interface RejectAsNotSameArgs {
  id: string
  a: string
  b: string
}

/** The user says the two are different: the pair is marked and its verdict proposal rejected, as one change. */
export const rejectAsNotSame: Command<RejectAsNotSameArgs, void> = {
  type: 'ai.duplicate.notSame',
  label: () => 'AI-voorstel afgewezen: niet dezelfde persoon',
  async run({ id, a, b }, tx) {
    // Checked first, so a decided proposal leaves the pair unmarked too.
    await decidableProposal(tx, id)
    await markPairNotSame(tx, a, b)
    await rejectProposalIn(tx, id, 'niet dezelfde persoon')
  },
}
