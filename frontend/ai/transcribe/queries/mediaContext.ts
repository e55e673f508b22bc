// What a media item is linked to: the persons it shows and the events it records, as
// the transcription warning and the field proposals need them.
import { protectedPersonIds } from '@/records/privacy'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { transcriptNoteField, yearOfDate } from '../transcriptText'

type Reader = Pick<TreeDb, 'query'>

export interface MediaRow extends Row {
  id: string
  title: string | null
  description: string | null
  date1: string | null
}

export interface MediaFact {
  id: string
  type: string
  year: number | null
  owners: string[]
}

export interface MediaContext {
  media: MediaRow
  personIds: string[]
  facts: MediaFact[]
}

export type TranscriptionWarning = 'protected' | 'young' | null

async function relationshipPersons(db: Reader, id: string): Promise<string[]> {
  const [row] = await db.query<{ person1_id: string | null; person2_id: string | null }>('SELECT person1_id, person2_id FROM relationships WHERE id = ?', [id])
  return row ? [row.person1_id, row.person2_id].filter((person): person is string => person !== null) : []
}

export async function loadMediaContext(db: Reader, mediaId: string): Promise<MediaContext | null> {
  const [media] = await db.query<MediaRow>('SELECT id, title, description, date1 FROM media WHERE id = ?', [mediaId])
  if (!media) return null
  const links = await db.query<{ target_type: string; target_id: string }>(
    'SELECT target_type, target_id FROM media_links WHERE media_id = ? ORDER BY sort_order, id',
    [mediaId],
  )
  const persons = new Set<string>()
  const facts: MediaFact[] = []
  for (const link of links) {
    if (link.target_type === 'person') persons.add(link.target_id)
    else if (link.target_type === 'relationship') (await relationshipPersons(db, link.target_id)).forEach((person) => persons.add(person))
    else if (link.target_type === 'fact') {
      const [fact] = await db.query<{ id: string; type: string; date1: string | null; owner_type: string; owner_id: string }>(
        'SELECT id, type, date1, owner_type, owner_id FROM facts WHERE id = ?',
        [link.target_id],
      )
      if (!fact) continue
      const owners = fact.owner_type === 'person' ? [fact.owner_id] : await relationshipPersons(db, fact.owner_id)
      owners.forEach((person) => persons.add(person))
      facts.push({ id: fact.id, type: fact.type, year: yearOfDate(fact.date1), owners })
    }
  }
  return { media, personIds: [...persons], facts }
}

export async function findTranscriptNote(db: Reader, mediaId: string): Promise<{ id: string; text: string } | null> {
  const [note] = await db.query<{ id: string; text: string }>(
    "SELECT id, text FROM notes WHERE target_type = 'media' AND target_id = ? AND field = ? ORDER BY sort_order LIMIT 1",
    [mediaId, transcriptNoteField],
  )
  return note ?? null
}

/** A scan of a protected person, or of a record under a hundred years old, is asked about first. */
export async function transcriptionWarning(db: Reader, mediaId: string, now: Date): Promise<TranscriptionWarning> {
  const context = await loadMediaContext(db, mediaId)
  if (!context) return null
  const protectedIds = await protectedPersonIds(db, { now })
  if (context.personIds.some((person) => protectedIds.has(person))) return 'protected'
  const limit = now.getUTCFullYear() - 100
  const years = [yearOfDate(context.media.date1), ...context.facts.map((fact) => fact.year)]
  return years.some((year) => year !== null && year > limit) ? 'young' : null
}
