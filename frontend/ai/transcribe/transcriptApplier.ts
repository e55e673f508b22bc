// Kind `transcript`: the text becomes the media item's transcript note, replacing an earlier one.
import { setNote } from '@/records/notes/commands/setNote'
import type { ProposalApplier } from '../proposals/appliers'
import { transcriptNoteField } from './transcriptText'

/** Null for a payload without a media item or without text. */
export function readTranscriptPayload(payload: unknown): { mediaId: string; text: string } | null {
  if (typeof payload !== 'object' || payload === null) return null
  const { mediaId, text } = payload as Record<string, unknown>
  if (typeof mediaId !== 'string' || typeof text !== 'string' || text.trim() === '') return null
  return { mediaId, text }
}

export const transcriptApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const transcript = readTranscriptPayload(payload)
    return transcript !== null && (await tx.get('media', transcript.mediaId)) !== null
  },
  async apply(_row, payload, tx) {
    const { mediaId, text } = readTranscriptPayload(payload)!
    await setNote.run({ targetType: 'media', targetId: mediaId, field: transcriptNoteField, text }, tx)
  },
}
