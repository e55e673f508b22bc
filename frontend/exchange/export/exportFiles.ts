// The files an export writes: the save dialog for the GEDCOM file, and the media
// files copied beside it.

import { invoke, invokePlugin } from '@/shell/platform/channel'

/** The chosen path, or null when the user cancels. */
export async function chooseGedcomSavePath(title: string, defaultName: string): Promise<string | null> {
  const chosen = await invokePlugin<string | null>('dialog', 'save', {
    title,
    defaultPath: defaultName,
    filters: [{ name: 'GEDCOM', extensions: ['ged'] }],
  })
  return typeof chosen === 'string' ? chosen : null
}

/** Missing folders of the destination are made; both paths pass the back end's path check. */
export async function copyFile(srcPath: string, destPath: string): Promise<void> {
  await invoke('copy_file', { srcPath, destPath })
}

export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'))
  return cut < 0 ? '' : path.slice(0, cut)
}

export function fileNameOf(path: string): string {
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1)
}
