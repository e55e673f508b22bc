// Every fact of one person or relationship as the fact lists show it, read in a fixed
// number of queries whatever the number of facts.
import { genDateFromColumns, type GenDate } from '@/records/dates'
import { placePaths } from '@/records/places/queries'
import { personSummaries, type PersonSummary } from '@/records/persons/queries'
import { citationViewColumns, citationViewOf, type CitationView } from '@/records/sources/queries/citationView'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface ParticipantView {
  id: string
  factId: string
  /** Null when no person is linked or the person has gone. */
  person: PersonSummary | null
  nameText: string | null
  role: string
  relationText: string | null
  ageText: string | null
  note: string | null
}

export interface FactView {
  id: string
  ownerType: string
  ownerId: string
  type: string
  customType: string | null
  date: GenDate
  time: string | null
  placeId: string | null
  address: string | null
  postalCode: string | null
  institutionId: string | null
  religionId: string | null
  description: string | null
  cause: string | null
  ageText: string | null
  placePath: string | null
  institutionName: string | null
  certainty: number
  sortOrder: number
  participants: ParticipantView[]
  citations: CitationView[]
  noteCount: number
  mediaCount: number
  linkCount: number
}

export const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null)

export const dateOfRow = (row: Row) =>
  genDateFromColumns({ date_kind: textOrNull(row.date_kind), date1: textOrNull(row.date1), date2: textOrNull(row.date2), date_text: textOrNull(row.date_text) })

const countsSql = (list: string) =>
  `SELECT id, (SELECT COUNT(*) FROM notes x WHERE x.target_type = 'fact' AND x.target_id = f.id) AS notes, ` +
  `(SELECT COUNT(*) FROM media_links x WHERE x.target_type = 'fact' AND x.target_id = f.id) AS media, ` +
  `(SELECT COUNT(*) FROM links x WHERE x.target_type = 'fact' AND x.target_id = f.id) AS links FROM facts f WHERE f.id IN (${list})`

export async function getFacts(db: Pick<TreeDb, 'query'>, ownerType: string, ownerId: string): Promise<FactView[]> {
  const facts = await db.query(
    'SELECT f.*, i.name AS institution_name FROM facts f LEFT JOIN institutions i ON i.id = f.institution_id ' +
      'WHERE f.owner_type = ? AND f.owner_id = ? ORDER BY f.sort_order, f.created_at',
    [ownerType, ownerId],
  )
  if (facts.length === 0) return []
  const ids = facts.map((fact) => String(fact.id))
  const [participants, citations, counts] = await Promise.all([
    queryByIds(db, ids, (list) => `SELECT * FROM fact_participants WHERE fact_id IN (${list}) ORDER BY sort_order, id`),
    queryByIds(
      db,
      ids,
      (list) =>
        `SELECT ${citationViewColumns} FROM citations c JOIN sources s ON s.id = c.source_id ` +
        `WHERE c.target_type = 'fact' AND c.target_id IN (${list}) ORDER BY c.sort_order, c.id`,
    ),
    queryByIds(db, ids, countsSql),
  ])
  const [paths, persons] = await Promise.all([
    placePaths(db, facts.flatMap((fact) => (typeof fact.place_id === 'string' ? [fact.place_id] : []))),
    personSummaries(db, participants.flatMap((row) => (typeof row.person_id === 'string' ? [row.person_id] : []))),
  ])
  const countsOf = new Map(counts.map((row) => [String(row.id), row]))
  return facts.map((fact) => {
    const id = String(fact.id)
    const placeId = textOrNull(fact.place_id)
    const count = countsOf.get(id)
    return {
      id,
      ownerType: String(fact.owner_type),
      ownerId: String(fact.owner_id),
      type: String(fact.type),
      customType: textOrNull(fact.custom_type),
      date: dateOfRow(fact),
      time: textOrNull(fact.time),
      placeId,
      address: textOrNull(fact.address),
      postalCode: textOrNull(fact.postal_code),
      institutionId: textOrNull(fact.institution_id),
      religionId: textOrNull(fact.religion_id),
      description: textOrNull(fact.description),
      cause: textOrNull(fact.cause),
      ageText: textOrNull(fact.age_text),
      placePath: (placeId && paths.get(placeId)) || null,
      institutionName: textOrNull(fact.institution_name),
      certainty: Number(fact.certainty),
      sortOrder: Number(fact.sort_order),
      participants: participants
        .filter((row) => row.fact_id === id)
        .map((row) => ({
          id: String(row.id),
          factId: id,
          person: (typeof row.person_id === 'string' && persons.get(row.person_id)) || null,
          nameText: textOrNull(row.name_text),
          role: String(row.role),
          relationText: textOrNull(row.relation_text),
          ageText: textOrNull(row.age_text),
          note: textOrNull(row.note),
        })),
      citations: citations.filter((row) => row.target_id === id).map(citationViewOf),
      noteCount: Number(count?.notes ?? 0),
      mediaCount: Number(count?.media ?? 0),
      linkCount: Number(count?.links ?? 0),
    }
  })
}

