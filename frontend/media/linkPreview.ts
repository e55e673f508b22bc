// Link previews: the back end fetches the page and its image, the page records what it found.
// A link keeps one preview image record: a later image replaces the file of the record the
// link already points at, so refreshing does not pile up media records.
import { i18n } from '@/i18n'
import { refreshLink } from '@/records/links/commands'
import type { LinkView } from '@/records/links/queries'
import { addMedia, replaceMediaFile } from '@/records/media/commands'
import { messageOf } from '@/shell/lib/messageOf'
import { invoke } from '@/shell/platform/channel'
import { errorToast } from '@/shell/toasts'
import type { TreeDb } from '@/tree/TreeDb'
import type { Command } from '@/versions/command'
import { useTreeStore } from '@/tree/stores/tree'

export interface LinkPreview {
  status: number | null
  title: string | null
  description: string | null
  imageFile: string | null
  imageMime: string | null
  imageHash: string | null
  imageWidth: number | null
  imageHeight: number | null
}

type PreviewedLink = Pick<LinkView, 'id' | 'url' | 'title' | 'description' | 'imageMediaId'>
type StoredImage = Pick<LinkPreview, 'imageMime' | 'imageHash' | 'imageWidth' | 'imageHeight'> & { imageFile: string }

export function fetchLinkPreview(treePath: string, linkId: string, url: string): Promise<LinkPreview> {
  return invoke<LinkPreview>('fetch_link_preview', { treePath, linkId, url })
}

/** Runs a command and answers its result, or null when it failed (and was reported). */
export type RunCommand = <Args, Result>(command: Command<Args, Result>, args: Args) => Promise<{ result: Result } | null>

/** The back end names a link's preview image after the link, whatever its extension. */
const isOwnPreviewFile = (fileName: string, linkId: string) => fileName.startsWith(`link-${linkId}.`)

async function ownPreviewRecord(db: Pick<TreeDb, 'query'>, link: PreviewedLink): Promise<string | null> {
  if (!link.imageMediaId) return null
  const [row] = await db.query<{ file_name: string }>('SELECT file_name FROM media WHERE id = ?', [link.imageMediaId])
  return row && isOwnPreviewFile(row.file_name, link.id) ? link.imageMediaId : null
}

/** The media record of the stored image, or undefined when none could be recorded. */
async function recordImage(db: Pick<TreeDb, 'query'>, run: RunCommand, link: PreviewedLink, image: StoredImage): Promise<string | undefined> {
  const file = { mime: image.imageMime, width: image.imageWidth, height: image.imageHeight, hash: image.imageHash }
  const existing = await ownPreviewRecord(db, link)
  if (existing) return (await run(replaceMediaFile, { id: existing, fileName: image.imageFile, ...file })) ? existing : undefined
  return (await run(addMedia, { fileName: image.imageFile, originalName: image.imageFile, ...file }))?.result.mediaId
}

/** Writes what a preview fetch found into the link; a failed image record leaves the link without a new image. */
export async function storeLinkPreview(db: Pick<TreeDb, 'query'>, run: RunCommand, link: PreviewedLink, preview: LinkPreview): Promise<void> {
  const { imageFile } = preview
  const imageMediaId = imageFile ? await recordImage(db, run, link, { ...preview, imageFile }) : undefined
  await run(refreshLink, {
    id: link.id,
    title: preview.title ?? link.title,
    description: preview.description ?? link.description,
    ...(imageMediaId === undefined ? {} : { imageMediaId }),
    status: preview.status,
    fetchedAt: new Date().toISOString(),
  })
}

/** Fetches the preview of one link and stores its title, description, image and reachability. */
export async function refreshLinkPreview(link: PreviewedLink): Promise<void> {
  const treeStore = useTreeStore()
  const open = treeStore.tree
  if (!open) return
  let preview: LinkPreview
  try {
    preview = await fetchLinkPreview(open.path, link.id, link.url)
  } catch (failure) {
    errorToast(i18n.global.t('errors.generic', { message: messageOf(failure) }))
    return
  }
  await storeLinkPreview(open.db, treeStore.execute, link, preview)
}
