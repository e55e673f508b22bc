import { queryByIds } from '@/tree/idChunks'
import type { Command } from '@/versions/command'

/** Gives each listed link its position in the list; unknown ids are passed over. */
export const reorderMedia: Command<{ order: string[] }, void> = {
  type: 'media.reorder',
  label: () => 'Bestanden herordend',
  async run({ order }, tx) {
    const links = new Map((await queryByIds(tx, order, (list) => `SELECT * FROM media_links WHERE id IN (${list})`)).map((row) => [row.id, row]))
    order.forEach((id, position) => {
      const link = links.get(id)
      if (link) tx.updateRead('media_links', [link], { sort_order: position })
    })
  },
}
