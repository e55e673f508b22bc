// The bulk reads of the person view: each binds one chunk of person ids (repeated where
// a statement needs it) and reaches facts, relationships and their rows through it.
import { placeholderList } from '@/tree/idChunks'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** A handle that can read rows as arrays reads the large answers that way. */
export type ViewDb = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>

/**
 * The rows of "SELECT columns rest"; the columns are plain `table.column` names, which become
 * the keys. Read as arrays, a row ends at its last value that is not null: the columns that
 * are mostly empty are listed last, which keeps the large answers short.
 */
async function select<T extends Row>(db: ViewDb, columns: string, rest: string, params: SqlValue[]): Promise<T[]> {
  const sql = `SELECT ${columns} ${rest}`
  if (!db.queryRows) return db.query<T>(sql, params)
  const keys = columns.split(',').map((column) => column.trim().split('.').pop()!)
  return (await db.queryRows(sql, params, { trimNulls: true })).map((values) => {
    const row: Row = {}
    for (let at = 0; at < keys.length; at++) row[keys[at]] = values[at] ?? null
    return row as T
  })
}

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

/** The facts that date a life: what the privacy test and a list of everyone look at. */
const vitalTypes = "('BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM')"

const factColumns = 'f.id, f.owner_id, f.type, f.certainty, f.date_kind, f.date1, f.place_id, f.date2, f.date_text, f.custom_type, f.description, f.cause'

const personColumns = 'p.id, p.sex, p.privacy, n.given, n.surname, p.living, n.prefix, n.nickname, n.suffix, n.patronymic, n.title'
const personsWithName = `FROM persons p LEFT JOIN names n ON n.id = ${primaryName('p.id')}`

const notStory = "(field IS NULL OR field <> 'ai:story')"

export interface PortraitRow extends Row {
  target_id: string
  file_name: SqlValue
}

const portraitColumns = 'ml.target_id, m.file_name'
const portraitsFrom = "FROM media_links ml JOIN media m ON m.id = ml.media_id WHERE ml.target_type = 'person' AND ml.is_primary = 1 AND m.publish = 1"
const participantColumns = 'fp.fact_id, fp.role, fp.person_id, fp.name_text, lp.privacy, n.given, n.surname, lp.living, n.prefix'

/** The statements of one chunk of person ids. */
export function chunkReads(db: ViewDb, ids: readonly string[]) {
  const list = placeholderList(ids.length)
  const once = [...ids]
  const twice = [...ids, ...ids]
  return {
    persons: () =>
select<PersonRow>(db, personColumns, `${personsWithName} WHERE p.id IN (${list})`, once),
    personFacts: () => select<FactRow>(db, factColumns, `FROM facts f WHERE f.owner_type = 'person' AND f.owner_id IN (${list}) ORDER BY f.sort_order, f.created_at`, once),
    personVitalFacts: () =>
      select<FactRow>(db, factColumns, `FROM facts f WHERE f.owner_type = 'person' AND f.type IN ${vitalTypes} AND f.owner_id IN (${list}) ORDER BY f.sort_order, f.created_at`, once),
    relationships: () =>
      select<RelationshipRow>(db, 'id, type, person1_id, person2_id', `FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list}) ORDER BY sort_order, created_at`, twice),
    /** The relationships' ids follow from the chunk's persons. */
    relationshipFacts: (relationshipIds: readonly string[]) =>
      select<FactRow>(db, factColumns, `FROM facts f WHERE f.owner_type = 'relationship' AND f.owner_id IN (${placeholderList(relationshipIds.length)}) ORDER BY f.sort_order, f.created_at`, [...relationshipIds]),
    personNotes: () => select<NoteRow>(db, 'target_id, text', `FROM notes WHERE target_type = 'person' AND target_id IN (${list}) AND ${notStory} ORDER BY sort_order, created_at`, once),
    portraits: () => select<PortraitRow>(db, portraitColumns, `${portraitsFrom} AND ml.target_id IN (${list})`, once),
  }
}

/** How many persons one range of the whole tree's reads spans: small enough that the first answers come while later ones are made. */
export const treePartSize = 5_000

/**
 * The statements of the persons whose ids lie from `first` to `last`, in id order. Each
 * person's facts come in the order the chunks' reads give them: SQLite reads those along
 * the owner's index of (type, date1) and sorts them stably, so facts of equal sort order
 * and creation stand by type, date1 and row.
 */
export function rangeReads(db: ViewDb, first: string, last: string) {
  const range = [first, last]
  return {
    persons: () => select<PersonRow>(db, personColumns, `${personsWithName} WHERE p.id >= ? AND p.id <= ? ORDER BY p.id`, range),
    personVitalFacts: () =>
      select<FactRow>(
        db,
        factColumns,
        `FROM facts f WHERE f.owner_type = 'person' AND f.type IN ${vitalTypes} AND f.owner_id >= ? AND f.owner_id <= ? ORDER BY f.owner_id, f.sort_order, f.created_at, f.type, f.date1, f.rowid`,
        range,
      ),
  }
}

/** Facts of one chunk's persons read so far; binding them follows from those persons. */
export const factChunkSize = 10_000

/** The rows that hang from facts: their citations, witnesses and notes. */
export function factReads(db: ViewDb, factIds: readonly string[]) {
  const list = placeholderList(factIds.length)
  const once = [...factIds]
  return {
    citations: () =>
      select<CitationRow>(
        db,
        'c.target_id, s.title, c.page',
        `FROM citations c LEFT JOIN sources s ON s.id = c.source_id WHERE c.target_type = 'fact' AND c.target_id IN (${list}) ORDER BY c.sort_order`,
        once,
      ),
    participants: () =>
      select<ParticipantRow>(
        db,
        participantColumns,
        `FROM fact_participants fp LEFT JOIN persons lp ON lp.id = fp.person_id LEFT JOIN names n ON n.id = ${primaryName('fp.person_id')} ` +
          `WHERE fp.fact_id IN (${list}) ORDER BY fp.sort_order`,
        once,
      ),
    /** The vital facts of the persons linked as participants, for their own living test. */
    participantVitals: () =>
      select<VitalRow>(
        db,
        'f.owner_id, f.type, f.date1',
        `FROM facts f WHERE f.owner_type = 'person' AND f.type IN ${vitalTypes} ` +
          `AND f.owner_id IN (SELECT person_id FROM fact_participants WHERE person_id IS NOT NULL AND fact_id IN (${list})) ORDER BY f.sort_order, f.created_at`,
        once,
      ),
    factNotes: () => select<NoteRow>(db, 'target_id, text', `FROM notes WHERE target_type = 'fact' AND target_id IN (${list}) ORDER BY sort_order`, once),
  }
}

/**
 * What hangs from the facts and persons of the whole tree, each target's rows together and
 * in the order the chunks' reads give them: SQLite reads those along the target's index and
 * sorts them stably, so rows of equal sort order stand in row order.
 */
export function treeHangingReads(db: ViewDb) {
  return {
    citations: () =>
      select<CitationRow>(db, 'c.target_id, s.title, c.page', "FROM citations c LEFT JOIN sources s ON s.id = c.source_id WHERE c.target_type = 'fact' ORDER BY c.target_id, c.sort_order, c.rowid", []),
    participants: () =>
      select<ParticipantRow>(
        db,
        participantColumns,
        `FROM fact_participants fp LEFT JOIN persons lp ON lp.id = fp.person_id LEFT JOIN names n ON n.id = ${primaryName('fp.person_id')} ORDER BY fp.fact_id, fp.sort_order, fp.rowid`,
        [],
      ),
    participantVitals: () =>
      select<VitalRow>(
        db,
        'f.owner_id, f.type, f.date1',
        `FROM facts f WHERE f.owner_type = 'person' AND f.type IN ${vitalTypes} AND f.owner_id IN (SELECT person_id FROM fact_participants WHERE person_id IS NOT NULL) ` +
          'ORDER BY f.owner_id, f.sort_order, f.created_at, f.type, f.date1, f.rowid',
        [],
      ),
    factNotes: () => select<NoteRow>(db, 'target_id, text', "FROM notes WHERE target_type = 'fact' ORDER BY target_id, sort_order, rowid", []),
    personNotes: () =>
      select<NoteRow>(db, 'target_id, text', `FROM notes WHERE target_type = 'person' AND ${notStory} ORDER BY target_id, sort_order, created_at, rowid`, []),
    portraits: () => select<PortraitRow>(db, portraitColumns, `${portraitsFrom} ORDER BY ml.target_id, ml.rowid`, []),
  }
}

export function readPlaces(db: ViewDb) {
  return select<{ id: string; name: SqlValue; parent_id: string | null }>(db, 'id, name, parent_id', 'FROM places', [])
}
