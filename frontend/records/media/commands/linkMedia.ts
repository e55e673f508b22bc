import type { Command } from '@/versions/command'
import { appendLink, type LinkTarget } from './appendLink'

export interface LinkMediaArgs extends LinkTarget {
  mediaId: string
}

export const linkMedia: Command<LinkMediaArgs, string> = {
  type: 'media.link',
  label: () => 'Bestand gekoppeld',
  async run({ mediaId, ...target }, tx) {
    if (!(await tx.get('media', mediaId))) throw new Error('unknown media')
    const existing = await tx.query('SELECT 1 FROM media_links WHERE media_id = ? AND target_type = ? AND target_id = ? LIMIT 1', [
      mediaId,
      target.targetType,
      target.targetId,
    ])
    if (existing.length > 0) throw new Error('this file is already linked here')
    return appendLink(tx, mediaId, target)
  },
}
