import { nextSortOrder } from '@/records/sortOrder'
import { trimmedOrNull } from '@/records/textFields'
import type { CommandTx } from '@/versions/CommandTx'

export interface LinkTarget {
  targetType: string
  targetId: string
  caption?: string | null
}

/** Adds a link after the target's others; the first of a target is its primary one. */
export async function appendLink(tx: CommandTx, mediaId: string, { targetType, targetId, caption }: LinkTarget): Promise<string> {
  const id = tx.newId()
  const sortOrder = await nextSortOrder(tx, 'media_links', targetType, targetId)
  tx.insert('media_links', {
    id,
    media_id: mediaId,
    target_type: targetType,
    target_id: targetId,
    is_primary: sortOrder === 0 ? 1 : 0,
    caption: trimmedOrNull(caption),
    sort_order: sortOrder,
  })
  return id
}
