// The window shell's file dialogs with the filters of the exchange features.
// Each answers a path, or null when the user cancels.
import { invokePlugin } from '@/shell/platform/channel'

interface FileFilter {
  name: string
  extensions: string[]
}

export const importFilter: FileFilter = { name: 'GEDCOM, GEDZIP, Gramps, GEDCOM X', extensions: ['ged', 'gedcom', 'gdz', 'gramps', 'xml', 'json'] }
const gedcomFilter: FileFilter = { name: 'GEDCOM', extensions: ['ged', 'gedcom'] }
const jsonFilter: FileFilter = { name: 'JSON', extensions: ['json'] }

/** Only a single path counts; a cancel or a list is null. */
async function openOne(title: string, options: { directory: boolean; filters?: FileFilter[] }): Promise<string | null> {
  const chosen = await invokePlugin<unknown>('dialog', 'open', { title, multiple: false, ...options })
  return typeof chosen === 'string' ? chosen : null
}

function save(title: string, defaultPath: string, filters: FileFilter[]): Promise<string | null> {
  return invokePlugin<string | null>('dialog', 'save', { title, defaultPath, filters })
}

export function chooseImportFile(title: string): Promise<string | null> {
  return openOne(title, { directory: false, filters: [importFilter] })
}

export function chooseGedcomSavePath(title: string, defaultPath: string): Promise<string | null> {
  return save(title, defaultPath, [gedcomFilter])
}

export function chooseJsonFile(title: string): Promise<string | null> {
  return openOne(title, { directory: false, filters: [jsonFilter] })
}

export function chooseJsonSavePath(title: string, defaultPath: string): Promise<string | null> {
  return save(title, defaultPath, [jsonFilter])
}

export function chooseSavePath(title: string, defaultPath: string, extension: string): Promise<string | null> {
  return save(title, defaultPath, [{ name: extension.toUpperCase(), extensions: [extension] }])
}

export function chooseFile(title: string): Promise<string | null> {
  return openOne(title, { directory: false })
}

export function chooseFolder(title: string): Promise<string | null> {
  return openOne(title, { directory: true })
}
