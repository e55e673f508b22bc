import type { TreeDb } from '@/tree/TreeDb'
import { mediaViewOf, type MediaView } from './mediaView'

/** The newest media records first, each with its number of links. */
export async function listMedia(db: Pick<TreeDb, 'query'>, limit = 2000): Promise<MediaView[]> {
  const rows = await db.query(
    'SELECT m.*, (SELECT COUNT(*) FROM media_links l WHERE l.media_id = m.id) AS link_count FROM media m ORDER BY m.created_at DESC, m.id DESC LIMIT ?',
    [limit],
  )
  return rows.map(mediaViewOf)
}
