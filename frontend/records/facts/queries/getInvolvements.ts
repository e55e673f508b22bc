// The facts in which a person takes part as a participant, dated ones first.
import type { GenDate } from '@/records/dates'
import { personSummaries, type PersonSummary } from '@/records/persons/queries'
import type { TreeDb } from '@/tree/TreeDb'
import { dateOfRow, textOrNull } from './getFacts'

export interface Involvement {
  participantId: string
  role: string
  factId: string
  factType: string
  customType: string | null
  date: GenDate
  /** The fact's person, or the two sides of its relationship that are filled. */
  owners: PersonSummary[]
}

export async function getInvolvements(db: Pick<TreeDb, 'query'>, personId: string): Promise<Involvement[]> {
  const rows = await db.query(
    'SELECT fp.id AS participant_id, fp.role, f.id AS fact_id, f.type, f.custom_type, f.date_kind, f.date1, f.date2, f.date_text, ' +
      "f.owner_type, f.owner_id, r.person1_id, r.person2_id FROM fact_participants fp JOIN facts f ON f.id = fp.fact_id " +
      "LEFT JOIN relationships r ON f.owner_type = 'relationship' AND r.id = f.owner_id " +
      'WHERE fp.person_id = ? ORDER BY (f.sort_date IS NULL), f.sort_date, fp.sort_order',
    [personId],
  )
  if (rows.length === 0) return []
  const ownersOf = rows.map((row) =>
    (row.owner_type === 'person' ? [row.owner_id] : [row.person1_id, row.person2_id]).filter((id): id is string => typeof id === 'string' && id !== ''),
  )
  const summaries = await personSummaries(db, ownersOf.flat())
  return rows.map((row, i) => ({
    participantId: String(row.participant_id),
    role: String(row.role),
    factId: String(row.fact_id),
    factType: String(row.type),
    customType: textOrNull(row.custom_type),
    date: dateOfRow(row),
    owners: ownersOf[i].flatMap((id) => summaries.get(id) ?? []),
  }))
}
