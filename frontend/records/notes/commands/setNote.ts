import { removeNotes } from '@/records/dependants'
import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'

export interface SetNoteArgs {
  targetType: string
  targetId: string
  /** The slot; absent or null is the record's general note. */
  field?: string | null
  text: string
}

export type NoteOutcome = 'created' | 'updated' | 'deleted' | 'none'

const labels: Record<NoteOutcome, string> = {
  created: 'Notitie toegevoegd',
  updated: 'Notitie gewijzigd',
  deleted: 'Notitie verwijderd',
  // Writes nothing, so it is never logged.
  none: '',
}

/** Creates, changes or removes the note of one slot of a record, depending on the text. */
export const setNote: Command<SetNoteArgs, NoteOutcome> = {
  type: 'note.set',
  label: (_args, _context, outcome) => labels[outcome],
  async run({ targetType, targetId, field, text }, tx) {
    // Imported trees may hold several notes in a slot; only the first is edited.
    const [note] = await tx.query<Row & { id: string; text: string }>(
      'SELECT * FROM notes WHERE target_type = ? AND target_id = ? AND field IS ? ORDER BY sort_order, created_at, id LIMIT 1',
      [targetType, targetId, field ?? null],
    )
    if (text.trim() === '') {
      if (!note) return 'none'
      // With the AI marks on it, each logged, so that undo brings all back.
      await removeNotes(tx, [note])
      return 'deleted'
    }
    if (note) {
      if (note.text === text) return 'none'
      await tx.update('notes', note.id, { text })
      return 'updated'
    }
    tx.insert('notes', { id: tx.newId(), target_type: targetType, target_id: targetId, field: field ?? null, text })
    return 'created'
  },
}
