// Where a tree folder and its safety copies live.

/** The labels of safety copies; those beginning with "pre-" keep only their newest few. */
export type BackupLabel =
  | 'veiligheidskopie'
  | 'pre-migration'
  | 'view'
  | 'pre-import'
  | 'pre-copy'
  | 'voor-koppelen'
  | 'feedback'

export const defaultBackupLabel: BackupLabel = 'veiligheidskopie'

export const keptPreBackups = 5

export function isPrunedLabel(label: string): boolean {
  return label.startsWith('pre-')
}

export const nameWithSeparator = 'a tree name cannot contain "/" or "\\"'

/**
 * The chosen folder without trailing separators, then "/", the name and ".verdalin".
 * The name becomes one folder name: a separator in it would put the tree elsewhere.
 */
export function treeFolderPath(folder: string, name: string): string {
  if (/[/\\]/.test(name)) throw new Error(nameWithSeparator)
  return `${folder.replace(/[/\\]+$/, '')}/${name}.verdalin`
}

const folderNameLength = 120

/**
 * A name from elsewhere (a hub's tree and owner names) made fit to be one folder name:
 * separators, control characters and the characters other systems refuse become "-",
 * and a name left without letters becomes the fallback.
 */
export function safeTreeFolderName(name: string, fallback: string): string {
  const cleaned = [...name.replace(/\s+/g, ' ').replace(/[\u0000-\u001f\u007f/\\<>:"|?*]/g, '-')]
    .slice(0, folderNameLength)
    .join('')
    .replace(/^[\s.]+|[\s.]+$/g, '')
  return cleaned === '' ? safeTreeFolderName(fallback, 'tree') : cleaned
}

/** The time as a Timestamp with ":" and "." written as "-", so copies of one label sort by time. */
export function backupStamp(at: Date): string {
  return at.toISOString().replace(/[:.]/g, '-')
}

/** The file name prefix shared by every copy of a label. */
export function backupPrefix(label: string): string {
  return `${label}-`
}

export function backupFilePath(treePath: string, label: string, at: Date): string {
  return backupInFolder(treePath, `${backupPrefix(label)}${backupStamp(at)}.sqlite`)
}

export const notABackupName = 'a safety copy is named by a file name of its own'

/** The copy of that file name in the tree's backups folder; a name that would reach elsewhere is refused. */
export function backupInFolder(treePath: string, fileName: string): string {
  if (/[/\\]/.test(fileName) || fileName === '' || fileName === '.' || fileName === '..') throw new Error(notABackupName)
  return `${treePath}/backups/${fileName}`
}
