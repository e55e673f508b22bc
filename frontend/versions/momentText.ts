// Dates and values as the version panels show them: in the conventions of the
// interface language, Dutch where the platform has none, and "∅" for nothing.
import { dateLocale } from '@/shell/lib/dateLocale'

/** A short date and a short time. */
export function shortDateTime(iso: string, locale: string): string {
  return new Intl.DateTimeFormat(dateLocale(locale), { dateStyle: 'short', timeStyle: 'short' }).format(new Date(iso))
}

/** A snapshot as the moment drop-downs offer it: its label and when it was taken. */
export function momentText(label: string, createdAt: string, locale: string): string {
  return `${label} — ${shortDateTime(createdAt, locale)}`
}

/** The day as a number and the month's short name, without the year. */
export function dayAndMonth(iso: string, locale: string): string {
  return new Intl.DateTimeFormat(dateLocale(locale), { day: 'numeric', month: 'short' }).format(new Date(iso))
}

export const emptyValue = '∅'

/** Absent and empty as "∅", structured values as JSON text, anything else as plain text. */
export function valueText(value: unknown): string {
  if (value === null || value === undefined || value === '') return emptyValue
  if (typeof value === 'object') return JSON.stringify(value)
  return String(value)
}
