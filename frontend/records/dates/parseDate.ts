// Reading dates as people type them, in Dutch or English.

import { isValidDatePart, julianDay, makePeriod, NO_DATE, type DatePart, type GenDate } from './genDate'
import { monthFromWord, QUALIFIER_WORDS, RANGE_WORDS, type QualifierGroup } from './dateWords'

// Day always comes before month in the numeric forms; years always have four digits.
const YEAR = /^(\d{4})$/
const YEAR_MONTH_DAY = /^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})$/
const YEAR_MONTH = /^(\d{4})[-/.](\d{1,2})$/
const DAY_MONTH_YEAR = /^(\d{1,2})[-/. ](\d{1,2})[-/. ](\d{4})$/
const MONTH_YEAR = /^(\d{1,2})[-/. ](\d{4})$/
const DAY_WORD_YEAR = /^(\d{1,2})(?:e|st|nd|rd|th)?[-. ]?([A-Za-zéë.]+)[-. ]?(\d{4})$/
const WORD_YEAR = /^([A-Za-zéë.]+)[-. ]?(\d{4})$/
const WHITESPACE_RUN = /\s+/g
// Most typed text needs no cleaning; testing for it is much cheaper than replacing.
const UNCLEAN_WHITESPACE = /^\s|\s$|\s\s|[^\S ]/

const YEAR_RANGE = /^(\d{4})\s*[-–]\s*(\d{4})$/
// A double-dated year as GEDCOM writes it (1850/51): the year and the last two digits of
// the next one. It reads as no date part, but it is no impossible month either.
const DUAL_YEAR = /^(\d{4})\/(\d{2})$/

function escapeWord(word: string): string {
  return word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
}

/** Longest first, so that "ca." wins over "ca". */
function alternation(words: readonly string[]): string {
  return [...words]
    .sort((a, b) => b.length - a.length)
    .map(escapeWord)
    .join('|')
}

const BETWEEN = new RegExp(
  `^(?:${alternation(RANGE_WORDS.between.opening)})\\s+(.+?)\\s+(?:${alternation(RANGE_WORDS.between.joining)})\\s+(.+)$`,
  'isu',
)
const PERIOD = new RegExp(
  `^(?:${alternation(RANGE_WORDS.period.opening)})\\s+(.+?)\\s+(?:${alternation(RANGE_WORDS.period.joining)})\\s+(.+)$`,
  'isu',
)
const OPEN_FROM = new RegExp(`^(?:${alternation(RANGE_WORDS.openFrom)})\\s+(.+)$`, 'isu')
const OPEN_TO = new RegExp(`^(?:${alternation(RANGE_WORDS.openTo)})\\s+(.+)$`, 'isu')

interface QualifierPattern {
  group: QualifierGroup
  pattern: RegExp
}

const QUALIFIER_PATTERNS: readonly QualifierPattern[] = QUALIFIER_WORDS.map((group) => ({
  group,
  pattern: new RegExp(
    `^(?:${alternation(group.words)})${group.follow === 'whitespace' ? '\\s+' : '(?!\\p{L})\\s*'}`,
    'iu',
  ),
}))

type RangeShape =
  | { kind: 'between' | 'period'; first: string; second: string }
  | { kind: 'from' | 'to'; piece: string }

/** Which range form the text has, by its words alone. */
function rangeShape(text: string): RangeShape | undefined {
  let match = BETWEEN.exec(text)
  if (match) return { kind: 'between', first: match[1], second: match[2] }
  match = PERIOD.exec(text)
  if (match) return { kind: 'period', first: match[1], second: match[2] }
  match = OPEN_FROM.exec(text)
  if (match) return { kind: 'from', piece: match[1] }
  match = OPEN_TO.exec(text)
  if (match) return { kind: 'to', piece: match[1] }
  return undefined
}

function part(year: number, month?: number, day?: number): DatePart {
  const result: DatePart = { year }
  if (month !== undefined) result.month = month
  if (day !== undefined) result.day = day
  return result
}

function wordPart(word: string, year: string, day?: string): DatePart | undefined {
  const lower = word.toLowerCase()
  const month = monthFromWord(lower.endsWith('.') ? lower.slice(0, -1) : lower)
  if (month === undefined) return undefined
  return part(Number(year), month, day === undefined ? undefined : Number(day))
}

function startsWithDigit(text: string): boolean {
  const code = text.charCodeAt(0)
  return code >= 48 && code <= 57
}

/** The numbers of the first matching form, valid or not. */
function readRawDatePart(text: string): DatePart | undefined {
  const clean = UNCLEAN_WHITESPACE.test(text) ? text.replace(WHITESPACE_RUN, ' ').trim() : text
  let m: RegExpExecArray | null
  if (!startsWithDigit(clean)) return (m = WORD_YEAR.exec(clean)) ? wordPart(m[1], m[2]) : undefined
  if ((m = YEAR.exec(clean))) return part(Number(m[1]))
  if ((m = YEAR_MONTH_DAY.exec(clean))) return part(Number(m[1]), Number(m[2]), Number(m[3]))
  if ((m = YEAR_MONTH.exec(clean))) return part(Number(m[1]), Number(m[2]))
  if ((m = DAY_MONTH_YEAR.exec(clean))) return part(Number(m[3]), Number(m[2]), Number(m[1]))
  if ((m = MONTH_YEAR.exec(clean))) return part(Number(m[2]), Number(m[1]))
  if ((m = DAY_WORD_YEAR.exec(clean))) return wordPart(m[2], m[3], m[1])
  return undefined
}

export function parseDatePart(text: string): DatePart | undefined {
  const raw = readRawDatePart(text)
  return raw && isValidDatePart(raw) ? raw : undefined
}

/** The qualifier that opens the text and what follows it, when one does. */
function splitQualifier(text: string): { group: QualifierGroup; rest: string } | undefined {
  for (const { group, pattern } of QUALIFIER_PATTERNS) {
    const match = pattern.exec(text)
    if (match) return { group, rest: text.slice(match[0].length) }
  }
  return undefined
}

function rangeDate(shape: RangeShape): GenDate | undefined {
  if ('piece' in shape) {
    const piece = parseDatePart(shape.piece)
    if (!piece) return undefined
    return shape.kind === 'from' ? makePeriod(piece) : makePeriod(undefined, piece)
  }
  const from = parseDatePart(shape.first)
  const to = parseDatePart(shape.second)
  if (!from || !to) return undefined
  if (shape.kind === 'between') return { kind: 'between', from, to }
  return julianDay(from) <= julianDay(to) ? makePeriod(from, to) : undefined
}

function yearRange(text: string): GenDate | undefined {
  const match = YEAR_RANGE.exec(text)
  if (!match) return undefined
  const from = part(Number(match[1]))
  const to = part(Number(match[2]))
  if (!isValidDatePart(from) || !isValidDatePart(to) || from.year > to.year) return undefined
  return { kind: 'between', from, to }
}

/** Reads a typed date; what is no date comes back as kind `text`. Never fails. */
export function parseGenDate(input: string): GenDate {
  const text = input.trim()
  if (text === '') return NO_DATE
  const asText: GenDate = { kind: 'text', text }

  // Ranges and qualifiers open with a word or "~", a year range with a digit.
  if (startsWithDigit(text)) {
    const range = yearRange(text)
    if (range) return range
  } else {
    const shape = rangeShape(text)
    if (shape) return rangeDate(shape) ?? asText
    const qualified = splitQualifier(text)
    if (qualified) {
      const date = parseDatePart(qualified.rest)
      return date ? { kind: qualified.group.kind, date } : asText
    }
  }

  const date = parseDatePart(text)
  return date ? { kind: 'exact', date } : asText
}

/** Strips every leading qualifier word, one group after the other in reading order. */
function withoutQualifiers(text: string): string {
  let rest = text
  for (const { pattern } of QUALIFIER_PATTERNS) {
    const match = pattern.exec(rest)
    if (match) rest = rest.slice(match[0].length)
  }
  return rest
}

function isDualYear(piece: string): boolean {
  const match = DUAL_YEAR.exec(piece.trim())
  return match !== null && (Number(match[1]) + 1) % 100 === Number(match[2])
}

function isImpossiblePiece(piece: string): boolean {
  const raw = readRawDatePart(piece)
  return raw !== undefined && !isValidDatePart(raw) && !isDualYear(piece)
}

/** True when the text has the shape of a date whose day, month or year does not exist. */
export function isImpossibleDate(input: string): boolean {
  if (parseGenDate(input).kind !== 'text') return false
  const text = input.trim()
  const shape = rangeShape(text)
  if (!shape) return isImpossiblePiece(withoutQualifiers(text))
  const pieces = 'piece' in shape ? [shape.piece] : [shape.first, shape.second]
  return pieces.some(isImpossiblePiece)
}
