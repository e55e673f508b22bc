import type { TreeDb } from '@/tree/TreeDb'
import { mediaViewOf, type MediaView } from './mediaView'

/** The files linked to one record, one entry per link, by position. */
export async function getMedia(db: Pick<TreeDb, 'query'>, targetType: string, targetId: string): Promise<MediaView[]> {
  const rows = await db.query(
    'SELECT m.*, l.id AS link_id, l.is_primary, l.caption FROM media_links l JOIN media m ON m.id = l.media_id ' +
      'WHERE l.target_type = ? AND l.target_id = ? ORDER BY l.sort_order, l.id',
    [targetType, targetId],
  )
  return rows.map(mediaViewOf)
}
