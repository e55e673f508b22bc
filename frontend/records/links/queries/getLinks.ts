import type { TreeDb } from '@/tree/TreeDb'

export interface LinkView {
  id: string
  targetType: string
  targetId: string
  url: string
  title: string | null
  description: string | null
  imageMediaId: string | null
  provider: string | null
  fetchedAt: string | null
  status: number | null
}

/** The links of one record in their order. */
export function getLinks(db: Pick<TreeDb, 'query'>, targetType: string, targetId: string): Promise<LinkView[]> {
  return db.query<LinkView & Record<string, string | number | null>>(
    'SELECT id, target_type AS targetType, target_id AS targetId, url, title, description, image_media_id AS imageMediaId, provider, ' +
      'fetched_at AS fetchedAt, status FROM links WHERE target_type = ? AND target_id = ? ORDER BY sort_order, id',
    [targetType, targetId],
  )
}
