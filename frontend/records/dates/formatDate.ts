// Writing dates in Dutch or English, short or long.

import type { DatePart, GenDate } from './genDate'
import { DATE_WORDS, monthWord, type DateLanguage } from './dateWords'

export type DateStyle = 'short' | 'long'

/**
 * `fourDigitYear` keeps the leading zeros of a year below 1000 (0850), the only form in
 * which such a year reads back.
 */
export function formatDatePart(part: DatePart, language: DateLanguage = 'nl', long = false, fourDigitYear = false): string {
  const { month, day } = part
  const year = fourDigitYear ? String(part.year).padStart(4, '0') : String(part.year)
  if (month === undefined) return year
  if (day === undefined) return `${monthWord(month, language, long)} ${year}`
  return long ? `${day} ${monthWord(month, language, true)} ${year}` : `${day}-${month}-${year}`
}

function writeGenDate(date: GenDate, language: DateLanguage, write: (part: DatePart) => string): string {
  const words = DATE_WORDS[language]
  switch (date.kind) {
    case 'none':
      return ''
    case 'text':
      return date.text
    case 'exact':
      return write(date.date)
    case 'between':
      return `${words.between} ${write(date.from)} ${words.and} ${write(date.to)}`
    case 'period':
      if (date.from && date.to) return `${words.from} ${write(date.from)} ${words.to} ${write(date.to)}`
      if (date.from) return `${words.since} ${write(date.from)}`
      return date.to ? `${words.until} ${write(date.to)}` : ''
    default:
      return `${words[date.kind]} ${write(date.date)}`
  }
}

export function formatGenDate(date: GenDate, language: DateLanguage = 'nl', style: DateStyle = 'short'): string {
  return writeGenDate(date, language, (part) => formatDatePart(part, language, style === 'long'))
}

/**
 * The text a date field shows for editing: the short Dutch form with every year in four
 * digits, so that leaving the field reads back the same date for any year.
 */
export function formatGenDateForInput(date: GenDate): string {
  return writeGenDate(date, 'nl', (part) => formatDatePart(part, 'nl', false, true))
}
