// The stored life story of a person: the note with the field "ai:story" that comes first.
import type { TreeDb } from '@/tree/TreeDb'

export const storyNoteField = 'ai:story'

export async function loadStoryNote(db: Pick<TreeDb, 'query'>, personId: string): Promise<string | null> {
  const rows = await db.query<{ text: string | null }>(
    "SELECT text FROM notes WHERE target_type = 'person' AND target_id = ? AND field = ? ORDER BY sort_order LIMIT 1",
    [personId, storyNoteField],
  )
  return typeof rows[0]?.text === 'string' ? rows[0].text : null
}
