// What the field proposals of a transcript may refer to: the saved transcript and the
// unprotected persons and event of its media item, under the references P1… and F1.
import { displayName } from '@/records/names/nameForms'
import { protectedPersonIds } from '@/records/privacy'
import type { TreeDb } from '@/tree/TreeDb'
import { findTranscriptNote, loadMediaContext } from './mediaContext'

type Reader = Pick<TreeDb, 'query'>

export interface TranscriptContext {
  noteId: string
  text: string
  mediaId: string
  /** Reference ("P1") to person id, in reference order. */
  persons: Map<string, string>
  fact: { id: string; type: string; year: number | null } | null
}

export async function loadTranscriptContext(db: Reader, mediaId: string, now: Date): Promise<TranscriptContext | null> {
  const [note, media] = await Promise.all([findTranscriptNote(db, mediaId), loadMediaContext(db, mediaId)])
  if (!note || !media) return null
  const protectedIds = await protectedPersonIds(db, { now })
  const persons = new Map(media.personIds.filter((id) => !protectedIds.has(id)).map((id, index) => [`P${index + 1}`, id]))
  const fact = media.facts.find((candidate) => !candidate.owners.some((owner) => protectedIds.has(owner)))
  return { noteId: note.id, text: note.text, mediaId, persons, fact: fact ? { id: fact.id, type: fact.type, year: fact.year } : null }
}

/** The first names row of a person (primary first, then sort order) and the sex, as the request names them. */
export async function transcriptPersonLabel(db: Reader, personId: string): Promise<{ name: string | null; sex: string | null }> {
  const [name] = await db.query<{ given: string | null; prefix: string | null; surname: string | null; suffix: string | null }>(
    'SELECT given, prefix, surname, suffix FROM names WHERE person_id = ? ORDER BY is_primary DESC, sort_order LIMIT 1',
    [personId],
  )
  const [person] = await db.query<{ sex: string | null }>('SELECT sex FROM persons WHERE id = ?', [personId])
  return { name: name ? displayName(name) || null : null, sex: person?.sex ?? null }
}
