// Texts read from the tree for a report. A text that carries bidirectional controls
// is isolated, so a name with a right-to-left override cannot turn the rest of its line
// around in any output form; the isolates already in it are dropped so that none of
// them can close the isolation early.
const isolates = /[\u2066-\u2069]/g
const bidiControls = /[\u202a-\u202e\u2066-\u2069]/

/** The text of a column value; anything but a text reads as empty. */
export function plainText(value: unknown): string {
  if (typeof value !== 'string') return ''
  if (!bidiControls.test(value)) return value
  return `\u2068${value.replace(isolates, '')}\u2069`
}

/** A media file name as the tree's media commands accept it, or null. */
export function mediaFileName(value: unknown): string | null {
  if (typeof value !== 'string' || value === '' || value === '.' || value === '..' || /[/\\]/.test(value)) return null
  return value
}
