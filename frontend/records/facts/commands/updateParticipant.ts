import type { Command } from '@/versions/command'
import { checkSomebody, participantColumns, participantLabel, type ParticipantInput } from './participantInput'

export interface UpdateParticipantArgs extends ParticipantInput {
  id: string
}

export const updateParticipant: Command<UpdateParticipantArgs, void> = {
  type: 'participant.update',
  label: () => `${participantLabel} gewijzigd`,
  async run(args, tx) {
    const current = await tx.get('fact_participants', args.id)
    if (!current) throw new Error(`update: fact_participants ${args.id} does not exist`)
    const columns = participantColumns(args)
    // A change may swap the person for a name or back, never leave neither.
    checkSomebody({ ...current, ...columns })
    await tx.update('fact_participants', args.id, columns)
  },
}
