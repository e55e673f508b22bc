// Writing dates in Dutch or English, short or long.

import type { DatePart, GenDate } from './genDate'
import { DATE_WORDS, monthWord, type DateLanguage } from './dateWords'

export type DateStyle = 'short' | 'long'

export function formatDatePart(part: DatePart, language: DateLanguage = 'nl', long = false): string {
  const { year, month, day } = part
  if (month === undefined) return String(year)
  if (day === undefined) return `${monthWord(month, language, long)} ${year}`
  return long ? `${day} ${monthWord(month, language, true)} ${year}` : `${day}-${month}-${year}`
}

export function formatGenDate(date: GenDate, language: DateLanguage = 'nl', style: DateStyle = 'short'): string {
  const words = DATE_WORDS[language]
  const write = (part: DatePart) => formatDatePart(part, language, style === 'long')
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
