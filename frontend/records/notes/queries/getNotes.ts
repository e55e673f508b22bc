import type { TreeDb } from '@/tree/TreeDb'

export interface NoteRow {
  id: string
  /** The slot; null for the general note. */
  field: string | null
  text: string
}

/** Every note of one record, all slots, in their order. */
export function getNotes(db: Pick<TreeDb, 'query'>, targetType: string, targetId: string): Promise<NoteRow[]> {
  return db.query<NoteRow & Record<string, string | null>>(
    'SELECT id, field, text FROM notes WHERE target_type = ? AND target_id = ? ORDER BY sort_order, created_at, id',
    [targetType, targetId],
  )
}
