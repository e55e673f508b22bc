// The month grid and the three fields of the date calendar, in the proleptic Gregorian
// calendar, weeks starting on Monday.
import { julianDay, MAX_YEAR, MIN_YEAR, monthLength, type DatePart } from '@/records/dates'

export interface CalendarFields {
  day: number | null
  month: number | null
  year: number | null
}

/** Long month names in the interface language; English as British English. */
export function monthNames(language: string): string[] {
  const format = new Intl.DateTimeFormat(language === 'en' ? 'en-GB' : language, { month: 'long', timeZone: 'UTC' })
  return Array.from({ length: 12 }, (_, index) => format.format(Date.UTC(2000, index, 15)))
}

/** Narrow weekday names from Monday to Sunday (3 to 9 January 2000). */
export function weekdayNames(language: string): string[] {
  const format = new Intl.DateTimeFormat(language === 'en' ? 'en-GB' : language, { weekday: 'narrow', timeZone: 'UTC' })
  return Array.from({ length: 7 }, (_, index) => format.format(Date.UTC(2000, 0, 3 + index)))
}

/** Empty cells before the 1st: its weekday counted from Monday. */
export function leadingBlanks(year: number, month: number): number {
  return julianDay({ year, month, day: 1 }) % 7
}

/** The shown month one step on or back; null when that leaves the years 1 to 9999. */
export function stepMonth(shown: { year: number; month: number }, step: 1 | -1): { year: number; month: number } | null {
  const index = shown.year * 12 + (shown.month - 1) + step
  const year = Math.floor(index / 12)
  if (year < MIN_YEAR || year > MAX_YEAR) return null
  return { year, month: (index % 12) + 1 }
}

/** The date the fields give, or null while they do not give a valid one; a day of 0 counts as empty. */
export function fieldsDate({ day, month, year }: CalendarFields): DatePart | null {
  if (year === null || !Number.isInteger(year) || year < MIN_YEAR || year > MAX_YEAR) return null
  const givenDay = day === 0 ? null : day
  if (month === null) return givenDay === null ? { year } : null
  if (givenDay === null) return { year, month }
  if (!Number.isInteger(givenDay) || givenDay < 1 || givenDay > monthLength(year, month)) return null
  return { year, month, day: givenDay }
}
