// What the life story tab shows of one person: why no story may be written, the saved
// story note and the newest open draft.
import type { TreeDb } from '@/tree/TreeDb'
import type { AiProposalRow } from '../../proposals/proposalRows'
import { storyNoteField } from '../storyApplier'
import { storyRefusal, type StoryRefusal } from '../storyRegister'
import type { StoryEvidence, StoryPayload } from '../writeLifeStory'

export interface StoryDraft {
  id: string
  text: string
  flagged: number
}

export interface StoryPanelData {
  refusal: StoryRefusal | null
  saved: string | null
  draft: StoryDraft | null
}

export const emptyStoryPanelData: StoryPanelData = Object.freeze({ refusal: null, saved: null, draft: null })

function draftOf(row: AiProposalRow | undefined): StoryDraft | null {
  if (!row) return null
  try {
    const payload = JSON.parse(row.payload_json) as Partial<StoryPayload>
    const evidence = (row.evidence_json ? JSON.parse(row.evidence_json) : {}) as Partial<StoryEvidence>
    if (typeof payload.text !== 'string') return null
    return { id: row.id, text: payload.text, flagged: typeof evidence.flagged === 'number' ? evidence.flagged : 0 }
  } catch {
    // A damaged row is no draft to show.
    return null
  }
}

export async function storyPanelData(db: Pick<TreeDb, 'query'>, personId: string, now: Date = new Date()): Promise<StoryPanelData> {
  const [refusal, notes, drafts] = await Promise.all([
    storyRefusal(db, personId, now),
    db.query<{ text: string }>(
      "SELECT text FROM notes WHERE target_type = 'person' AND target_id = ? AND field = ? ORDER BY sort_order, created_at, id LIMIT 1",
      [personId, storyNoteField],
    ),
    db.query<AiProposalRow>(
      "SELECT * FROM ai_proposals WHERE kind = 'story' AND status = 'open' AND target_type = 'person' AND target_id = ? ORDER BY created_at DESC, id DESC LIMIT 1",
      [personId],
    ),
  ])
  return { refusal, saved: notes[0]?.text ?? null, draft: draftOf(drafts[0]) }
}
