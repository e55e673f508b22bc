import { trimmedOrNull } from '@/records/textFields'
import type { Command } from '@/versions/command'
import { appendLink, type LinkTarget } from './appendLink'

export interface AddMediaArgs {
  fileName: string
  originalName?: string | null
  mime?: string | null
  title?: string | null
  width?: number | null
  height?: number | null
  hash?: string | null
  link?: LinkTarget
}

export interface AddedMedia {
  mediaId: string
  linkId: string | null
}

export const addMedia: Command<AddMediaArgs, AddedMedia> = {
  type: 'media.add',
  label: ({ fileName, originalName }) => `Bestand toegevoegd: ${originalName || fileName}`,
  async run(args, tx) {
    const mediaId = tx.newId()
    tx.insert('media', {
      id: mediaId,
      file_name: args.fileName,
      original_name: args.originalName ?? null,
      mime: args.mime ?? null,
      title: trimmedOrNull(args.title),
      width: args.width ?? null,
      height: args.height ?? null,
      hash: args.hash ?? null,
      publish: 1,
    })
    const linkId = args.link ? await appendLink(tx, mediaId, args.link) : null
    return { mediaId, linkId }
  },
}
