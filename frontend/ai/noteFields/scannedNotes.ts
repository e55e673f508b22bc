// The notes a scan may read: those of persons and of facts, each with the persons it
// is about. AI-written notes are left out.
import type { TreeDb } from '@/tree/TreeDb'
import type { BatchNote } from './noteFieldRequest'

export interface ScannedNote extends BatchNote {
  noteId: string
  targetType: 'person' | 'fact'
  targetId: string
  personId: string | null
  factId: string | null
  involved: string[]
}

type NoteRow = {
  id: string
  target_type: string
  target_id: string
  text: string
  fact_type: string | null
  fact_owner_type: string | null
  fact_owner_id: string | null
  person1_id: string | null
  person2_id: string | null
}

function scannedNote(row: NoteRow): ScannedNote | null {
  const base = { noteId: row.id, text: row.text, targetId: row.target_id }
  if (row.target_type === 'person') return { ...base, targetType: 'person', personId: row.target_id, factId: null, factType: null, involved: [row.target_id] }
  if (row.fact_type === null) return null
  const fact = { ...base, targetType: 'fact' as const, factId: row.target_id, factType: row.fact_type }
  if (row.fact_owner_type === 'person' && row.fact_owner_id) return { ...fact, personId: row.fact_owner_id, involved: [row.fact_owner_id] }
  if (row.fact_owner_type === 'relationship') {
    const involved = [row.person1_id, row.person2_id].filter((id): id is string => id !== null)
    return { ...fact, personId: null, involved }
  }
  return null
}

export async function loadScannedNotes(db: Pick<TreeDb, 'query'>): Promise<ScannedNote[]> {
  const rows = await db.query<NoteRow>(
    'SELECT n.id, n.target_type, n.target_id, n.text, f.type AS fact_type, f.owner_type AS fact_owner_type, f.owner_id AS fact_owner_id, r.person1_id, r.person2_id ' +
      'FROM notes n ' +
      "LEFT JOIN facts f ON n.target_type = 'fact' AND f.id = n.target_id " +
      "LEFT JOIN relationships r ON f.owner_type = 'relationship' AND r.id = f.owner_id " +
      "WHERE n.target_type IN ('person', 'fact') AND (n.field IS NULL OR substr(n.field, 1, 3) <> 'ai:') " +
      'ORDER BY n.target_id, n.sort_order, n.id',
  )
  return rows.flatMap((row) => scannedNote(row) ?? [])
}
