// Typed wrappers of the back end's file commands the import and export use.
// A failure rejects with the back end's error text.
import { invoke } from '@/shell/platform/channel'

export { readFileBytes, readFileInParts, writeFileBytes } from '@/files/fileBytes'

/** An import package unpacked into a temporary folder; `files` are relative, "/" between parts. */
export interface UnpackedImport {
  dir: string
  kind: 'zip' | 'gzip'
  files: string[]
}

export async function copyFile(srcPath: string, destPath: string): Promise<void> {
  await invoke('copy_file', { srcPath, destPath })
}

export function fileSize(path: string): Promise<number> {
  return invoke<number>('file_size', { path })
}

export function pathExists(path: string): Promise<boolean> {
  return invoke<boolean>('path_exists', { path })
}

/** True when nothing is at the path or it is a folder without entries. */
export function folderIsEmpty(path: string): Promise<boolean> {
  return invoke<boolean>('folder_is_empty', { path })
}

export function unpackImport(path: string): Promise<UnpackedImport> {
  return invoke<UnpackedImport>('unpack_import', { path })
}

export async function discardImport(dir: string): Promise<void> {
  await invoke('discard_import', { dir })
}
