import { trimmedOrNull } from '@/records/textFields'
import type { Command } from '@/versions/command'

export const captionMedia: Command<{ linkId: string; caption: string | null }, void> = {
  type: 'media.caption',
  label: () => 'Bijschrift gewijzigd',
  async run({ linkId, caption }, tx) {
    await tx.update('media_links', linkId, { caption: trimmedOrNull(caption) })
  },
}
