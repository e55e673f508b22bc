// How the diff view writes values and moments.

export const emptyValue = '∅'

/** An absent value or empty text shows as the empty sign, a structured one as its JSON. */
export function valueText(value: unknown): string {
  if (value === null || value === undefined || value === '') return emptyValue
  if (typeof value === 'object') return JSON.stringify(value)
  return String(value)
}

/** A snapshot as the moment drop-downs offer it: its label and when it was taken. */
export function momentText(label: string, createdAt: string, locale: string): string {
  const when = new Intl.DateTimeFormat(locale, { dateStyle: 'short', timeStyle: 'short' }).format(new Date(createdAt))
  return `${label} — ${when}`
}
