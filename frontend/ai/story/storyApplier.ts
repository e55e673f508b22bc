// Kind `story`: the text becomes the person's AI story note, replacing an earlier one.
import { setNote } from '@/records/notes/commands/setNote'
import type { ProposalApplier } from '../proposals/appliers'

export const storyNoteField = 'ai:story'

/** Null for a payload without a person or without text. */
export function readStoryPayload(payload: unknown): { personId: string; text: string } | null {
  if (typeof payload !== 'object' || payload === null) return null
  const { personId, text } = payload as Record<string, unknown>
  if (typeof personId !== 'string' || typeof text !== 'string' || text.trim() === '') return null
  return { personId, text }
}

export const storyApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const story = readStoryPayload(payload)
    return story !== null && (await tx.get('persons', story.personId)) !== null
  },
  async apply(_row, payload, tx) {
    const { personId, text } = readStoryPayload(payload)!
    await setNote.run({ targetType: 'person', targetId: personId, field: storyNoteField, text }, tx)
  },
}
