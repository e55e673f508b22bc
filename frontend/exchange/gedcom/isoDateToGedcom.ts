// An ISO calendar date (year, year-month or year-month-day) as a GEDCOM date.

import { gedcomMonthWord } from '@/records/dates'

const ISO_DATE = /^-?(\d{1,4})(?:-(\d{1,2})(?:-(\d{1,2}))?)?$/

export function isoDateToGedcom(text: string): string | null {
  const trimmed = text.trim()
  const match = ISO_DATE.exec(trimmed)
  if (!match || trimmed.startsWith('-')) return null
  const year = Number(match[1])
  const month = match[2] === undefined ? 0 : Number(match[2])
  const day = match[3] === undefined ? 0 : Number(match[3])
  if (year <= 0 || month > 12 || day > 31 || (day > 0 && month === 0)) return null
  const words: (string | number)[] = []
  if (day > 0) words.push(day)
  if (month > 0) words.push(gedcomMonthWord(month))
  words.push(year)
  return words.join(' ')
}
