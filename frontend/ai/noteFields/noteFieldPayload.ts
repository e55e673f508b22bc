// The stored form of a `noteField` proposal, and whether its value is already in the tree.
import type { CommandTx } from '@/versions/CommandTx'
import { noteTargetFields, type NoteTargetField } from './noteFieldRequest'

export interface NoteFieldPayload {
  noteId: string
  targetField: NoteTargetField
  value: string
  personId: string | null
  factId: string | null
  year?: number
}

export interface NoteFieldEvidence {
  noteId: string
  fragment: string
  fragmentHash: string
  span: [number, number]
}

type Reader = Pick<CommandTx, 'query'>

const idOrNull = (value: unknown): string | null | undefined => (value === null || value === undefined ? null : typeof value === 'string' ? value : undefined)

/** Null for a payload of another form. */
export function readNoteFieldPayload(payload: unknown): NoteFieldPayload | null {
  if (typeof payload !== 'object' || payload === null) return null
  const { noteId, targetField, value, personId, factId, year } = payload as Record<string, unknown>
  const person = idOrNull(personId)
  const fact = idOrNull(factId)
  if (typeof noteId !== 'string' || typeof value !== 'string' || person === undefined || fact === undefined) return null
  if (!noteTargetFields.includes(targetField as NoteTargetField)) return null
  const read: NoteFieldPayload = { noteId, targetField: targetField as NoteTargetField, value, personId: person, factId: fact }
  if (typeof year === 'number' && Number.isInteger(year)) read.year = year
  return read
}

const lower = (text: string): string => text.trim().toLowerCase()

async function any(db: Reader, sql: string, params: (string | null)[]): Promise<boolean> {
  return (await db.query(`SELECT 1 AS hit FROM (${sql}) LIMIT 1`, params)).length > 0
}

/** Whether the tree already holds what the proposal would add (compared trimmed, lower case). */
export async function presentInTree(db: Reader, payload: NoteFieldPayload): Promise<boolean> {
  const { targetField, personId, factId } = payload
  const value = lower(payload.value)
  const personFacts = "SELECT * FROM facts WHERE owner_type = 'person' AND owner_id = ?"
  switch (targetField) {
    case 'religion':
      return any(db, 'SELECT 1 FROM person_religions WHERE person_id = ? AND lower(trim(religion_id)) = ?', [personId, value])
    case 'religiousEvent': {
      const rows = await db.query<{ date1: string | null }>(`SELECT date1 FROM (${personFacts}) WHERE upper(type) = ?`, [personId, value.toUpperCase()])
      return rows.some(({ date1 }) => payload.year === undefined || date1 === null || !/^\d{4}/u.test(date1) || Number(date1.slice(0, 4)) === payload.year)
    }
    case 'occupation':
      return any(db, `SELECT 1 FROM (${personFacts}) WHERE type = 'OCCU' AND lower(trim(description)) = ?`, [personId, value])
    case 'residence':
      return any(
        db,
        `SELECT 1 FROM (${personFacts}) f LEFT JOIN places p ON p.id = f.place_id WHERE f.type = 'RESI' AND (lower(trim(f.description)) = ? OR lower(trim(p.name)) = ?)`,
        [personId, value, value],
      )
    case 'source':
      return any(db, 'SELECT 1 FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_type = ? AND c.target_id = ? AND lower(trim(s.title)) = ?', [
        factId === null ? 'person' : 'fact',
        factId ?? personId,
        value,
      ])
    case 'witness':
      return any(db, 'SELECT 1 FROM fact_participants WHERE fact_id = ? AND lower(trim(name_text)) = ?', [factId, value])
  }
}
