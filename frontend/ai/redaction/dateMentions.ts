// Full dates written in free text, in the forms the tree writes them (1990-05-17,
// 17-5-1990, 17 mei 1990, 17 MAY 1990) and the usual variants (17/05/1990, 17.5.1990,
// May 17, 1990), each read back to the stored form so that it can be compared with
// the dates of the protected persons.
import { MONTH_WORDS, monthFromWord } from '@/records/dates'
import type { TextSpan } from './sentences'

export interface DateMention extends TextSpan {
  /** The date as the tree stores it: yyyy-mm-dd. */
  stored: string
}

const monthWords = [...new Set(MONTH_WORDS.flatMap((words) => [words.nl, words.nlShort, words.en, words.enShort]).concat('sept'))]
  .sort((a, b) => b.length - a.length)
  .join('|')

// Each alternative names its day, month and year; a date inside a longer word or number is none.
const datePattern = new RegExp(
  [
    String.raw`(?<isoYear>\d{4})-(?<isoMonth>\d{1,2})-(?<isoDay>\d{1,2})`,
    String.raw`(?<numDay>\d{1,2})(?<sep>[-/.])(?<numMonth>\d{1,2})\k<sep>(?<numYear>\d{4})`,
    String.raw`(?<wordDay>\d{1,2})\s+(?<wordMonth>${monthWords})\.?\s+(?<wordYear>\d{4})`,
    String.raw`(?<firstMonth>${monthWords})\.?\s+(?<firstDay>\d{1,2}),?\s+(?<firstYear>\d{4})`,
  ]
    .map((alternative) => `(?<![\\p{L}\\p{N}])(?:${alternative})(?![\\p{L}\\p{N}])`)
    .join('|'),
  'giu',
)

const two = (value: number): string => String(value).padStart(2, '0')

function storedForm(year: string, month: number | undefined, day: string): string | null {
  const dayNumber = Number(day)
  if (month === undefined || month < 1 || month > 12 || dayNumber < 1 || dayNumber > 31) return null
  return `${year}-${two(month)}-${two(dayNumber)}`
}

function storedOf(groups: Record<string, string | undefined>): string | null {
  const { isoYear, isoMonth, isoDay, numDay, numMonth, numYear, wordDay, wordMonth, wordYear, firstMonth, firstDay, firstYear } = groups
  if (isoYear) return storedForm(isoYear, Number(isoMonth), isoDay!)
  if (numYear) return storedForm(numYear, Number(numMonth), numDay!)
  if (wordYear) return storedForm(wordYear, monthFromWord(wordMonth!), wordDay!)
  return storedForm(firstYear!, monthFromWord(firstMonth!), firstDay!)
}

/** Every full date in the text, left to right. */
export function dateMentions(text: string): DateMention[] {
  const mentions: DateMention[] = []
  for (const match of text.matchAll(datePattern)) {
    const stored = storedOf(match.groups ?? {})
    if (stored !== null) mentions.push({ start: match.index, end: match.index + match[0].length, stored })
  }
  return mentions
}
