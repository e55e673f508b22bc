// Typed wrappers of the back end's file commands the import and export use.
// A failure rejects with the back end's error text.
import { Base64Bytes, invoke } from '@/shell/platform/channel'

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

/** A file for `writeFiles`: where it goes and its whole content. */
export interface FileBytes {
  path: string
  bytes: Uint8Array
}

/**
 * Writes many small files in one call, in their order, making missing folders. The first
 * failure stops the writing (the files before it stay written) and rejects with the back
 * end's error text, which names the path. The back end takes at most 1,000 files and 16 MB
 * of Base64 text a call.
 */
export async function writeFiles(files: readonly FileBytes[]): Promise<void> {
  await invoke('write_files', { files: files.map((file) => ({ path: file.path, data: new Base64Bytes(file.bytes) })) })
}

export function unpackImport(path: string): Promise<UnpackedImport> {
  return invoke<UnpackedImport>('unpack_import', { path })
}

export async function discardImport(dir: string): Promise<void> {
  await invoke('discard_import', { dir })
}
