// The tree's media files as the back end keeps them: storing, checking and relinking,
// the address under which the page loads one, the file picker and the image test.
import { assetUrl, Base64Bytes, invoke, invokePlugin } from '@/shell/platform/channel'

/** A file as the back end stored it in the tree's `media` folder. */
export interface MediaFile {
  fileName: string
  originalName: string
  mime: string | null
  width: number | null
  height: number | null
  hash: string
}

export function importMediaFile(treePath: string, srcPath: string): Promise<MediaFile> {
  return invoke<MediaFile>('import_media', { treePath, srcPath })
}

export function importMediaBytes(treePath: string, name: string, bytes: Uint8Array): Promise<MediaFile> {
  return invoke<MediaFile>('import_media_bytes', { treePath, name, data: new Base64Bytes(bytes) })
}

/** False also for a name the back end refuses as a media name. */
export function mediaFileExists(treePath: string, fileName: string): Promise<boolean> {
  return invoke<boolean>('media_exists', { treePath, fileName })
}

/** Puts a copy of `srcPath` into the media folder under the record's own file name. */
export async function relinkMediaFile(treePath: string, fileName: string, srcPath: string): Promise<void> {
  await invoke('relink_media', { treePath, fileName, srcPath })
}

/** The path of a media file inside the tree folder. */
export function mediaFilePath(treePath: string, fileName: string): string {
  return `${treePath.replace(/[/\\]+$/, '')}/media/${fileName}`
}

/**
 * The address under which the page loads a media file; the back end lets the tree's media
 * folder through. A record whose file never arrived (an import that found none) has no
 * name and so no address: the folder itself is no file to load.
 */
export function mediaFileUrl(treePath: string, fileName: string): string | null {
  return fileName.trim() === '' ? null : assetUrl(mediaFilePath(treePath, fileName))
}

/** The open-files dialog without a type filter; always a list, empty when cancelled. */
export async function pickFiles(title: string, multiple = true): Promise<string[]> {
  const chosen = await invokePlugin<string | string[] | null>('dialog', 'open', { multiple, directory: false, title })
  if (chosen === null) return []
  return Array.isArray(chosen) ? chosen : [chosen]
}
