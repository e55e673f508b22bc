// The bulk reads of the person view: each binds one chunk of person ids (repeated where
// a statement needs it) and reaches facts, relationships and their rows through it.
import { placeholderList } from '@/tree/idChunks'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

/** At most this many persons go into one statement. */
export const viewChunkSize = 400

const primaryName = (person: string) => `(SELECT id FROM names WHERE person_id = ${person} ORDER BY is_primary DESC, sort_order, id LIMIT 1)`

export interface PersonRow extends Row {
  id: string
  sex: SqlValue
  living: SqlValue
  privacy: SqlValue
  given: SqlValue
  nickname: SqlValue
  prefix: SqlValue
  surname: SqlValue
  suffix: SqlValue
  patronymic: SqlValue
  title: SqlValue
}

export interface FactRow extends Row {
  id: string
  owner_id: string
  type: string
  custom_type: SqlValue
  date_kind: string | null
  date1: string | null
  date2: string | null
  date_text: string | null
  place_id: string | null
  description: SqlValue
  cause: SqlValue
  certainty: SqlValue
}

export interface RelationshipRow extends Row {
  id: string
  type: SqlValue
  person1_id: string | null
  person2_id: string | null
}

export interface CitationRow extends Row {
  target_id: string
  title: SqlValue
  page: SqlValue
}

export interface ParticipantRow extends Row {
  fact_id: string
  person_id: string | null
  name_text: SqlValue
  role: SqlValue
  given: SqlValue
  prefix: SqlValue
  surname: SqlValue
  privacy: SqlValue
  living: SqlValue
}

export interface NoteRow extends Row {
  target_id: string
  text: SqlValue
}

export interface VitalRow extends Row {
  owner_id: string
  type: string
  date1: string | null
}

const factColumns = 'f.id, f.owner_id, f.type, f.custom_type, f.date_kind, f.date1, f.date2, f.date_text, f.place_id, f.description, f.cause, f.certainty'

/** The statements of one chunk of person ids. */
export function chunkReads(db: Db, ids: readonly string[]) {
  const list = placeholderList(ids.length)
  const relationshipsOf = `SELECT id FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list})`
  // The facts of the chunk's persons and of their relationships.
  const factsOf =
    `SELECT id FROM facts WHERE owner_type = 'person' AND owner_id IN (${list}) ` +
    `UNION ALL SELECT id FROM facts WHERE owner_type = 'relationship' AND owner_id IN (${relationshipsOf})`
  const once = [...ids]
  const twice = [...ids, ...ids]
  const thrice = [...ids, ...ids, ...ids]
  return {
    persons: () =>
      db.query<PersonRow>(
        `SELECT p.id, p.sex, p.living, p.privacy, n.given, n.nickname, n.prefix, n.surname, n.suffix, n.patronymic, n.title ` +
          `FROM persons p LEFT JOIN names n ON n.id = ${primaryName('p.id')} WHERE p.id IN (${list})`,
        once,
      ),
    personFacts: () =>
      db.query<FactRow>(`SELECT ${factColumns} FROM facts f WHERE f.owner_type = 'person' AND f.owner_id IN (${list}) ORDER BY f.sort_order, f.created_at`, once),
    relationships: () =>
      db.query<RelationshipRow>(
        `SELECT id, type, person1_id, person2_id FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list}) ORDER BY sort_order, created_at`,
        twice,
      ),
    relationshipFacts: () =>
      db.query<FactRow>(`SELECT ${factColumns} FROM facts f WHERE f.owner_type = 'relationship' AND f.owner_id IN (${relationshipsOf}) ORDER BY f.sort_order, f.created_at`, twice),
    citations: () =>
      db.query<CitationRow>(
        `SELECT c.target_id, s.title, c.page FROM citations c LEFT JOIN sources s ON s.id = c.source_id WHERE c.target_type = 'fact' AND c.target_id IN (${factsOf}) ORDER BY c.sort_order`,
        thrice,
      ),
    participants: () =>
      db.query<ParticipantRow>(
        `SELECT fp.fact_id, fp.person_id, fp.name_text, fp.role, n.given, n.prefix, n.surname, lp.privacy, lp.living FROM fact_participants fp ` +
          `LEFT JOIN persons lp ON lp.id = fp.person_id LEFT JOIN names n ON n.id = ${primaryName('fp.person_id')} ` +
          `WHERE fp.fact_id IN (${factsOf}) ORDER BY fp.sort_order`,
        thrice,
      ),
    /** The vital facts of the persons linked as participants, for their own living test. */
    participantVitals: () =>
      db.query<VitalRow>(
        `SELECT f.owner_id, f.type, f.date1 FROM facts f WHERE f.owner_type = 'person' AND f.type IN ('BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM') ` +
          `AND f.owner_id IN (SELECT person_id FROM fact_participants WHERE person_id IS NOT NULL AND fact_id IN (${factsOf})) ORDER BY f.sort_order, f.created_at`,
        thrice,
      ),
    factNotes: () => db.query<NoteRow>(`SELECT target_id, text FROM notes WHERE target_type = 'fact' AND target_id IN (${factsOf}) ORDER BY sort_order`, thrice),
    personNotes: () =>
      db.query<NoteRow>(
        `SELECT target_id, text FROM notes WHERE target_type = 'person' AND target_id IN (${list}) AND (field IS NULL OR field <> 'ai:story') ORDER BY sort_order, created_at`,
        once,
      ),
    portraits: () =>
      db.query<{ target_id: string; file_name: SqlValue }>(
        `SELECT ml.target_id, m.file_name FROM media_links ml JOIN media m ON m.id = ml.media_id ` +
          `WHERE ml.target_type = 'person' AND ml.is_primary = 1 AND m.publish = 1 AND ml.target_id IN (${list})`,
        once,
      ),
  }
}

export function readPlaces(db: Db) {
  return db.query<{ id: string; name: SqlValue; parent_id: string | null }>('SELECT id, name, parent_id FROM places')
}
