import type { Command } from '@/versions/command'
import { participantLabel } from './participantInput'

export const removeParticipant: Command<{ id: string }, void> = {
  type: 'participant.remove',
  label: () => `${participantLabel} verwijderd`,
  async run({ id }, tx) {
    await tx.delete('fact_participants', id)
  },
}
