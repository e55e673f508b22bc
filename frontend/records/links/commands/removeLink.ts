import type { Command } from '@/versions/command'

/** Removes the link; its preview image stays among the media. */
export const removeLink: Command<{ id: string }, void> = {
  type: 'link.remove',
  label: () => 'Link verwijderd',
  async run({ id }, tx) {
    await tx.delete('links', id)
  },
}
