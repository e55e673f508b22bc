import type { TreeDb } from '@/tree/TreeDb'
import { citationViewColumns, citationViewOf, type CitationView } from './citationView'

/** The citations of the person, of the person's own facts and of the person's names, by source title. */
export async function getPersonCitations(db: Pick<TreeDb, 'query'>, personId: string): Promise<CitationView[]> {
  const rows = await db.query(
    `SELECT ${citationViewColumns} FROM citations c LEFT JOIN sources s ON s.id = c.source_id WHERE ` +
      "(c.target_type = 'person' AND c.target_id = ?) " +
      "OR (c.target_type = 'fact' AND c.target_id IN (SELECT id FROM facts WHERE owner_type = 'person' AND owner_id = ?)) " +
      "OR (c.target_type = 'name' AND c.target_id IN (SELECT id FROM names WHERE person_id = ?)) " +
      'ORDER BY s.title COLLATE NOCASE, c.sort_order, c.id',
    [personId, personId, personId],
  )
  return rows.map(citationViewOf)
}
