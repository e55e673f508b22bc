import type { TreeDb } from '@/tree/TreeDb'
import { mediaViewOf, type MediaView } from './mediaView'

/** The first record of a file with this content, so that the same file is linked rather than stored twice. */
export async function findMediaByHash(db: Pick<TreeDb, 'query'>, hash: string): Promise<MediaView | null> {
  const [row] = await db.query('SELECT m.* FROM media m WHERE m.hash = ? ORDER BY m.created_at, m.id LIMIT 1', [hash])
  return row ? mediaViewOf(row) : null
}
