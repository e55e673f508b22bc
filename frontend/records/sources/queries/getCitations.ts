import type { TreeDb } from '@/tree/TreeDb'
import { citationViewColumns, citationViewOf, type CitationView } from './citationView'

/** The citations of one record, by position. */
export async function getCitations(db: Pick<TreeDb, 'query'>, targetType: string, targetId: string): Promise<CitationView[]> {
  const rows = await db.query(
    `SELECT ${citationViewColumns} FROM citations c LEFT JOIN sources s ON s.id = c.source_id ` +
      'WHERE c.target_type = ? AND c.target_id = ? ORDER BY c.sort_order, c.id',
    [targetType, targetId],
  )
  return rows.map(citationViewOf)
}
