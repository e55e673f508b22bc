// Whether what a transcript proposal would add is in the tree already, so that it is
// neither proposed nor applied twice.
import type { TreeDb } from '@/tree/TreeDb'
import { parseTranscriptDate } from '../transcriptDate'
import { transcriptTargetFields } from '../transcriptFieldsRequest'
import { yearOfDate } from '../transcriptText'

export type TranscriptTargetField = 'fact' | 'witness' | 'source'

export interface TranscriptFieldPayload {
  noteId: string
  mediaId: string
  targetField: TranscriptTargetField
  personId: string | null
  factId: string | null
  value: string
  factType?: string
  date?: string
  place?: string
}

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null)

/** A stored payload read back; null when it lacks the note, the media item, the field or the value. */
export function readTranscriptFieldPayload(value: unknown): TranscriptFieldPayload | null {
  if (typeof value !== 'object' || value === null) return null
  const { noteId, mediaId, targetField, personId, factId, value: text, factType, date, place } = value as Record<string, unknown>
  if (typeof noteId !== 'string' || typeof mediaId !== 'string' || typeof text !== 'string') return null
  if (typeof targetField !== 'string' || !(transcriptTargetFields as readonly string[]).includes(targetField)) return null
  const payload: TranscriptFieldPayload = { noteId, mediaId, targetField: targetField as TranscriptTargetField, personId: textOrNull(personId), factId: textOrNull(factId), value: text }
  if (typeof factType === 'string') payload.factType = factType
  if (typeof date === 'string') payload.date = date
  if (typeof place === 'string') payload.place = place
  return payload
}

/** Trimmed and in lower case: how proposed and stored texts are compared. */
export const normalisedText = (text: string | null | undefined): string => (text ?? '').trim().toLowerCase()

async function factKnown(db: Pick<TreeDb, 'query'>, payload: TranscriptFieldPayload): Promise<boolean> {
  const facts = await db.query<{ description: string | null; date1: string | null; place: string | null }>(
    `SELECT f.description, f.date1, p.name AS place FROM facts f LEFT JOIN places p ON p.id = f.place_id
     WHERE f.owner_type = 'person' AND f.owner_id = ? AND f.type = ?`,
    [payload.personId, payload.factType ?? ''],
  )
  const value = normalisedText(payload.value)
  if (payload.factType === 'OCCU') return facts.some((fact) => normalisedText(fact.description) === value)
  if (payload.factType === 'RESI') {
    const wanted = [value, normalisedText(payload.place)].filter((text) => text !== '')
    return facts.some((fact) => [normalisedText(fact.description), normalisedText(fact.place)].some((text) => text !== '' && wanted.includes(text)))
  }
  const year = payload.date === undefined ? null : (parseTranscriptDate(payload.date)?.year ?? null)
  return facts.some((fact) => {
    const known = yearOfDate(fact.date1)
    return year === null || known === null || known === year
  })
}

export async function transcriptFieldKnown(db: Pick<TreeDb, 'query'>, payload: TranscriptFieldPayload): Promise<boolean> {
  const value = normalisedText(payload.value)
  if (payload.targetField === 'fact') return factKnown(db, payload)
  if (payload.targetField === 'witness') {
    const rows = await db.query('SELECT 1 FROM fact_participants WHERE fact_id = ? AND lower(name_text) = ? LIMIT 1', [payload.factId, value])
    return rows.length > 0
  }
  const [targetType, targetId] = payload.factId ? ['fact', payload.factId] : ['person', payload.personId]
  const rows = await db.query(
    'SELECT 1 FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_type = ? AND c.target_id = ? AND lower(s.title) = ? LIMIT 1',
    [targetType, targetId, value],
  )
  return rows.length > 0
}
