import type { Command } from '@/versions/command'

/** Fills a missing hash; a stored one is never replaced, and a record that is gone is passed over. */
export const hashMedia: Command<{ id: string; hash: string }, void> = {
  type: 'media.hash',
  label: () => 'Bestandskenmerk berekend',
  async run({ id, hash }, tx) {
    const media = await tx.get('media', id)
    if (!media || (typeof media.hash === 'string' && media.hash !== '')) return
    await tx.update('media', id, { hash })
  },
}
