// Words of dates: month names for reading and writing, and the words that
// qualify a date or open a range. Dutch and English only.

import type { SingleDateKind } from './genDate'

export type DateLanguage = 'nl' | 'en'

export interface MonthWords {
  nl: string
  nlShort: string
  en: string
  enShort: string
  gedcom: string
}

/** Index 0 is January. */
export const MONTH_WORDS: readonly MonthWords[] = [
  { nl: 'januari', nlShort: 'jan', en: 'january', enShort: 'jan', gedcom: 'JAN' },
  { nl: 'februari', nlShort: 'feb', en: 'february', enShort: 'feb', gedcom: 'FEB' },
  { nl: 'maart', nlShort: 'mrt', en: 'march', enShort: 'mar', gedcom: 'MAR' },
  { nl: 'april', nlShort: 'apr', en: 'april', enShort: 'apr', gedcom: 'APR' },
  { nl: 'mei', nlShort: 'mei', en: 'may', enShort: 'may', gedcom: 'MAY' },
  { nl: 'juni', nlShort: 'jun', en: 'june', enShort: 'jun', gedcom: 'JUN' },
  { nl: 'juli', nlShort: 'jul', en: 'july', enShort: 'jul', gedcom: 'JUL' },
  { nl: 'augustus', nlShort: 'aug', en: 'august', enShort: 'aug', gedcom: 'AUG' },
  { nl: 'september', nlShort: 'sep', en: 'september', enShort: 'sep', gedcom: 'SEP' },
  { nl: 'oktober', nlShort: 'okt', en: 'october', enShort: 'oct', gedcom: 'OCT' },
  { nl: 'november', nlShort: 'nov', en: 'november', enShort: 'nov', gedcom: 'NOV' },
  { nl: 'december', nlShort: 'dec', en: 'december', enShort: 'dec', gedcom: 'DEC' },
]

const MONTH_BY_WORD = new Map<string, number>([['sept', 9]])
MONTH_WORDS.forEach((words, index) => {
  for (const word of [words.nl, words.nlShort, words.en, words.enShort]) MONTH_BY_WORD.set(word, index + 1)
})

/** Month number 1 to 12 of a reading word, or undefined. */
export function monthFromWord(word: string): number | undefined {
  return MONTH_BY_WORD.get(word.toLowerCase())
}

export function monthWord(month: number, language: DateLanguage, long: boolean): string {
  const words = MONTH_WORDS[month - 1]
  if (language === 'en') return long ? words.en : words.enShort
  return long ? words.nl : words.nlShort
}

const GEDCOM_MONTHS = new Map(MONTH_WORDS.map((words, index) => [words.gedcom, index + 1]))

export function gedcomMonthWord(month: number): string {
  return MONTH_WORDS[month - 1].gedcom
}

/** Month of a three-letter upper-case GEDCOM word, or undefined. */
export function monthFromGedcomWord(word: string): number | undefined {
  return GEDCOM_MONTHS.get(word)
}

/** How a qualifier word must be followed for it to count. */
export type QualifierFollow = 'whitespace' | 'non-letter'

export interface QualifierGroup {
  kind: Exclude<SingleDateKind, 'exact'>
  words: readonly string[]
  follow: QualifierFollow
}

/** In the order in which they are tried when reading. */
export const QUALIFIER_WORDS: readonly QualifierGroup[] = [
  { kind: 'before', words: ['voor', 'vóór', 'bef', 'bef.', 'before'], follow: 'whitespace' },
  { kind: 'after', words: ['na', 'aft', 'aft.', 'after'], follow: 'whitespace' },
  {
    kind: 'about',
    words: ['ca', 'ca.', 'circa', 'omstreeks', 'rond', 'about', 'abt', 'abt.', '~'],
    follow: 'non-letter',
  },
  { kind: 'estimated', words: ['geschat', 'gesch', 'gesch.', 'est', 'est.', 'estimated'], follow: 'whitespace' },
  {
    kind: 'calculated',
    words: ['berekend', 'ber', 'ber.', 'cal', 'cal.', 'calc', 'calc.', 'calculated'],
    follow: 'whitespace',
  },
]

/** Opening and joining words of the range forms, for reading in any letter case. */
export const RANGE_WORDS = {
  between: { opening: ['tussen', 'between', 'bet', 'bet.'], joining: ['en', 'and'] },
  period: { opening: ['van', 'from'], joining: ['tot', 'to', 'until'] },
  openFrom: ['vanaf', 'sinds', 'since', 'from'],
  openTo: ['tot', 'until', 'to'],
} as const

export type DateWordKey =
  | Exclude<SingleDateKind, 'exact'>
  | 'between'
  | 'and'
  | 'from'
  | 'since'
  | 'to'
  | 'until'

/** Words for writing dates. */
export const DATE_WORDS: Readonly<Record<DateLanguage, Readonly<Record<DateWordKey, string>>>> = {
  nl: {
    about: 'ca.',
    before: 'vóór',
    after: 'na',
    estimated: 'geschat',
    calculated: 'berekend',
    between: 'tussen',
    and: 'en',
    from: 'van',
    since: 'vanaf',
    to: 'tot',
    until: 'tot',
  },
  en: {
    about: 'about',
    before: 'before',
    after: 'after',
    estimated: 'estimated',
    calculated: 'calculated',
    between: 'between',
    and: 'and',
    from: 'from',
    since: 'from',
    to: 'to',
    until: 'until',
  },
}
