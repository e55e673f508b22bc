// The rules of a report's title and its attached files.

const titleWords = 8
const titleLength = 80

export const maxAttachments = 3
export const maxAttachmentBytes = 2_097_152

/** The first line's first eight words; "…" marks a cut. */
export function reportTitleFromText(description: string): string {
  const firstLine = description.trim().split('\n')[0] ?? ''
  const words = firstLine.split(/\s+/).filter((word) => word !== '')
  const text = words.slice(0, titleWords).join(' ')
  if (text.length > titleLength) return `${text.slice(0, titleLength - 1)}…`
  return words.length > titleWords ? `${text}…` : text
}

const mimeTypes: Record<string, string> = {
  png: 'image/png',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  gif: 'image/gif',
  webp: 'image/webp',
  pdf: 'application/pdf',
  txt: 'text/plain',
  log: 'text/plain',
  ged: 'text/plain',
  json: 'application/json',
}

export function mimeTypeOf(fileName: string): string {
  const dot = fileName.lastIndexOf('.')
  const extension = dot < 0 ? '' : fileName.slice(dot + 1).toLowerCase()
  return Object.hasOwn(mimeTypes, extension) ? mimeTypes[extension] : 'application/octet-stream'
}

/** "screenshot-2.jpg": the base name, the number the image gets, and the extension of its type. */
export function pastedFileName(baseName: string, number: number, type: string): string {
  const subtype = type.split('/')[1] ?? ''
  const extension = subtype === 'jpeg' ? 'jpg' : subtype === '' ? 'png' : subtype
  return `${baseName}-${number}.${extension}`
}

/** How many more files fit: the screenshot counts as one while it goes along. */
export function attachmentRoom(files: number, screenshotCounts: boolean): number {
  return Math.max(0, maxAttachments - files - (screenshotCounts ? 1 : 0))
}

export function baseName(path: string): string {
  return path.split(/[\\/]/).pop() ?? path
}
