import type { Command } from '@/versions/command'
import { decidableProposal } from './decidable'

export interface LaterProposalArgs {
  id: string
  /** The research todo's text. */
  text: string
}

/** Sets the proposal aside with a todo (on its person when it targets an existing one); gives the todo's id. */
export const laterProposal: Command<LaterProposalArgs, string> = {
  type: 'ai.proposal.later',
  label: () => 'AI-voorstel naar uit te zoeken',
  async run({ id, text }, tx) {
    const row = await decidableProposal(tx, id)
    const personId = row.target_type === 'person' && row.target_id && (await tx.get('persons', row.target_id)) ? row.target_id : null
    const todoId = tx.newId()
    tx.insert('todos', { id: todoId, person_id: personId, text })
    await tx.update('ai_proposals', id, { status: 'later', decided_at: tx.now })
    return todoId
  },
}
