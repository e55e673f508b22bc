import type { Command } from '@/versions/command'

/** A link that is gone already is no fault. The target's next link takes over as primary. */
export const unlinkMedia: Command<{ linkId: string }, void> = {
  type: 'media.unlink',
  label: () => 'Bestand ontkoppeld',
  async run({ linkId }, tx) {
    const link = await tx.get('media_links', linkId)
    if (!link) return
    await tx.delete('media_links', linkId)
    if (link.is_primary !== 1) return
    const [next] = await tx.query<{ id: string }>(
      'SELECT id FROM media_links WHERE target_type = ? AND target_id = ? AND id <> ? ORDER BY sort_order, id LIMIT 1',
      [link.target_type, link.target_id, linkId],
    )
    if (next) await tx.update('media_links', next.id, { is_primary: 1 })
  },
}
