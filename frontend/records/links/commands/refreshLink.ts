import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'
import { trimmedOrNull } from '@/records/textFields'

export interface RefreshLinkArgs {
  id: string
  /** The HTTP status of the fetch, or null when it gave none. */
  status: number | null
  fetchedAt: string
  title?: string | null
  description?: string | null
  imageMediaId?: string | null
}

/** Stores what a preview fetch found; texts and image only when the fetch gave them. */
export const refreshLink: Command<RefreshLinkArgs, void> = {
  type: 'link.refresh',
  label: () => 'Link vernieuwd',
  async run({ id, status, fetchedAt, title, description, imageMediaId }, tx) {
    const patch: Row = { status, fetched_at: fetchedAt }
    if (title !== undefined) patch.title = trimmedOrNull(title)
    if (description !== undefined) patch.description = trimmedOrNull(description)
    if (imageMediaId !== undefined) patch.image_media_id = imageMediaId
    await tx.update('links', id, patch)
  },
}
