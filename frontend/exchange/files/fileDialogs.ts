// The file dialogs with the filters of the exchange features; each answers a path, or
// null when the user cancels.
import { chooseOpenPath, chooseSavePathFiltered, type FileFilter } from '@/shell/platform/fileDialogs'

const importFilter: FileFilter = { name: 'GEDCOM, GEDZIP, Gramps, GEDCOM X', extensions: ['ged', 'gedcom', 'gdz', 'gramps', 'xml', 'json'] }
const gedcomFilter: FileFilter = { name: 'GEDCOM', extensions: ['ged', 'gedcom'] }

export function chooseImportFile(title: string): Promise<string | null> {
  return chooseOpenPath(title, { directory: false, filters: [importFilter] })
}

export function chooseGedcomSavePath(title: string, defaultPath: string): Promise<string | null> {
  return chooseSavePathFiltered(title, defaultPath, [gedcomFilter])
}
