// Path texts as the operating system writes them; "/" and "\" both separate.

function lastSeparator(path: string): number {
  return Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'))
}

/** The path without its last separator and what follows; "." when nothing is left. */
export function dirName(path: string): string {
  const folder = path.slice(0, Math.max(lastSeparator(path), 0))
  return folder === '' ? '.' : folder
}

/** What follows the last separator; the whole path without one. */
export function baseName(path: string): string {
  return path.slice(lastSeparator(path) + 1)
}

/** The folder without trailing separators, "/", then the name (not checked). */
export function joinPath(folder: string, name: string): string {
  return `${folder.replace(/[/\\]+$/, '')}/${name}`
}

/** Begins with a separator, or with a drive letter, a colon and a separator. */
export function isAbsolutePath(path: string): boolean {
  return /^([/\\]|[A-Za-z]:[/\\])/.test(path)
}
