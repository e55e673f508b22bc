// The window shell's file dialogs. Each answers a path, or null when the user cancels.
import { invokePlugin } from './channel'

export interface FileFilter {
  name: string
  extensions: string[]
}

const jsonFilter: FileFilter = { name: 'JSON', extensions: ['json'] }

/** Only a single path counts; a cancel or a list is null. */
export async function chooseOpenPath(title: string, options: { directory: boolean; filters?: FileFilter[] }): Promise<string | null> {
  const chosen = await invokePlugin<unknown>('dialog', 'open', { title, multiple: false, ...options })
  return typeof chosen === 'string' ? chosen : null
}

export function chooseSavePathFiltered(title: string, defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  return invokePlugin<string | null>('dialog', 'save', { title, defaultPath, filters })
}

export function chooseJsonFile(title: string): Promise<string | null> {
  return chooseOpenPath(title, { directory: false, filters: [jsonFilter] })
}

export function chooseJsonSavePath(title: string, defaultPath: string): Promise<string | null> {
  return chooseSavePathFiltered(title, defaultPath, [jsonFilter])
}

export function chooseFile(title: string): Promise<string | null> {
  return chooseOpenPath(title, { directory: false })
}

export function chooseFolder(title: string): Promise<string | null> {
  return chooseOpenPath(title, { directory: true })
}
