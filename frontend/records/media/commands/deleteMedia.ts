import { removeDependants } from '@/records/dependants'
import type { Command } from '@/versions/command'

export interface DeleteMediaArgs {
  id: string
  /** Only for the label. */
  name?: string
}

/** Removes the record with its links and everything hanging on it; the file stays in the folder. */
export const deleteMedia: Command<DeleteMediaArgs, void> = {
  type: 'media.delete',
  label: ({ name }) => (name ? `Bestand verwijderd: ${name}` : 'Bestand verwijderd'),
  async run({ id }, tx) {
    const [links, previews] = await Promise.all([
      tx.query('SELECT * FROM media_links WHERE media_id = ? ORDER BY sort_order, id', [id]),
      tx.query('SELECT * FROM links WHERE image_media_id = ?', [id]),
    ])
    tx.deleteRead('media_links', links)
    tx.updateRead('links', previews, { image_media_id: null })
    await removeDependants(tx, 'media', [id])
    await tx.delete('media', id)
  },
}
