import type { Command } from '@/versions/command'

export const setPrimaryMedia: Command<{ linkId: string }, void> = {
  type: 'media.setPrimary',
  label: () => 'Hoofdafbeelding ingesteld',
  async run({ linkId }, tx) {
    const link = await tx.get('media_links', linkId)
    if (!link) throw new Error('unknown media link')
    const others = await tx.query('SELECT * FROM media_links WHERE target_type = ? AND target_id = ? AND is_primary = 1 AND id <> ?', [
      link.target_type,
      link.target_id,
      linkId,
    ])
    tx.updateRead('media_links', others, { is_primary: 0 })
    await tx.update('media_links', linkId, { is_primary: 1 })
  },
}
