// The finder's list: what the disk scan answers, its order and how sizes read.

export interface FinderEntry {
  kind: 'tree' | 'backup'
  path: string
  name: string
  folder: string
  size: number
  /** Whole seconds since 1970; 0 when unknown. */
  modified: number
}

/** Newest first; entries of the same time by name in the language's order. */
export function sortFinderEntries(entries: readonly FinderEntry[], locale: string): FinderEntry[] {
  const collator = new Intl.Collator(locale)
  return [...entries].sort((a, b) => b.modified - a.modified || collator.compare(a.name, b.name))
}

const units = [
  { limit: 1024 ** 2, divisor: 1024, unit: 'KB', decimals: 0 },
  { limit: 1024 ** 3, divisor: 1024 ** 2, unit: 'MB', decimals: 1 },
  { limit: Infinity, divisor: 1024 ** 3, unit: 'GB', decimals: 1 },
]

/** Always with a decimal point, whatever the language. */
export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`
  const { divisor, unit, decimals } = units.find(({ limit }) => bytes < limit)!
  return `${(bytes / divisor).toFixed(decimals)} ${unit}`
}

/** The entries left after deleting one: a deleted tree takes its safety copies along. */
export function withoutDeleted(entries: readonly FinderEntry[], deleted: FinderEntry): FinderEntry[] {
  return entries.filter((entry) => entry.path !== deleted.path && !(deleted.kind === 'tree' && entry.path.startsWith(deleted.path)))
}

/** The change date in the language's default form, Dutch where the platform has none; empty when unknown. */
export function changedText(modified: number, locale: string): string {
  if (modified === 0) return ''
  const language = Intl.DateTimeFormat.supportedLocalesOf([locale]).length > 0 ? locale : 'nl'
  return new Date(modified * 1000).toLocaleDateString(language)
}
