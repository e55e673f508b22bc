import { personSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import type { TreeDb } from '@/tree/TreeDb'

export interface SourceUse {
  citationId: string
  targetType: string
  targetId: string
  page: string | null
  person: PersonSummary | null
  factType: string | null
}

interface UseRow {
  id: string
  target_type: string
  target_id: string
  page: string | null
  person_id: string | null
  fact_type: string | null
  [column: string]: string | null
}

export const sourceUsesShown = 2000

/** Where the source is cited (at most 2,000 citations), with the person each cited record belongs to. */
export async function getSourceCitations(db: Pick<TreeDb, 'query'>, sourceId: string): Promise<SourceUse[]> {
  const rows = await db.query<UseRow>(
    'SELECT c.id, c.target_type, c.target_id, c.page, ' +
      "CASE c.target_type WHEN 'person' THEN c.target_id " +
      "WHEN 'fact' THEN (SELECT f.owner_id FROM facts f WHERE f.id = c.target_id AND f.owner_type = 'person') " +
      "WHEN 'name' THEN (SELECT n.person_id FROM names n WHERE n.id = c.target_id) END AS person_id, " +
      "CASE c.target_type WHEN 'fact' THEN (SELECT f.type FROM facts f WHERE f.id = c.target_id) END AS fact_type " +
      'FROM citations c WHERE c.source_id = ? ORDER BY c.sort_order LIMIT ?',
    [sourceId, sourceUsesShown],
  )
  const persons = await personSummaries(
    db,
    rows.flatMap((row) => (row.person_id ? [row.person_id] : [])),
  )
  return rows.map((row) => ({
    citationId: row.id,
    targetType: row.target_type,
    targetId: row.target_id,
    page: row.page,
    person: (row.person_id && persons.get(row.person_id)) || null,
    factType: row.fact_type,
  }))
}
