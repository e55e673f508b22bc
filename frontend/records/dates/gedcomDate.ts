// GEDCOM date values. Only the Gregorian calendar is read as a date; calendar
// escapes, dual years and anything else unreadable are kept as text.

import { isValidDatePart, makePeriod, NO_DATE, type DatePart, type GenDate, type SingleDateKind } from './genDate'
import { gedcomMonthWord, monthFromGedcomWord } from './dateWords'

const QUALIFIER_TAGS: Readonly<Record<Exclude<SingleDateKind, 'exact'>, string>> = {
  about: 'ABT',
  before: 'BEF',
  after: 'AFT',
  estimated: 'EST',
  calculated: 'CAL',
}

// INT (interpreted) carries a phrase that is dropped; the date counts as estimated.
const KIND_OF_QUALIFIER_TAG: Readonly<Record<string, Exclude<SingleDateKind, 'exact'>>> = {
  ABT: 'about',
  BEF: 'before',
  AFT: 'after',
  EST: 'estimated',
  CAL: 'calculated',
  INT: 'estimated',
}

const PART = /^(?:(\d{1,2})\s+)?(?:([A-Z]{3})\s+)?(\d{3,4})$/
const BETWEEN = /^BET\s+(.+?)\s+AND\s+(.+)$/is
const PERIOD_START = /^(?:FROM|TO)(?:\s|$)/i
const PERIOD = /^(?:FROM\s+(.+?)(?:\s+TO\s+(.+))?|TO\s+(.+))$/is
const QUALIFIED = /^(ABT|BEF|AFT|EST|CAL|INT)\s+(.+)$/is
const TRAILING_PHRASE = /\s*\(.*$/s

export function formatGedcomDatePart(part: DatePart): string {
  const words: (string | number)[] = []
  if (part.day !== undefined) words.push(part.day)
  if (part.month !== undefined) words.push(gedcomMonthWord(part.month))
  words.push(part.year)
  return words.join(' ')
}

export function formatGedcomDate(date: GenDate): string {
  switch (date.kind) {
    case 'none':
      return ''
    case 'text':
      return `(${date.text})`
    case 'exact':
      return formatGedcomDatePart(date.date)
    case 'between':
      return `BET ${formatGedcomDatePart(date.from)} AND ${formatGedcomDatePart(date.to)}`
    case 'period': {
      const words: string[] = []
      if (date.from) words.push('FROM', formatGedcomDatePart(date.from))
      if (date.to) words.push('TO', formatGedcomDatePart(date.to))
      return words.join(' ')
    }
    default:
      return `${QUALIFIER_TAGS[date.kind]} ${formatGedcomDatePart(date.date)}`
  }
}

export function parseGedcomDatePart(text: string): DatePart | undefined {
  const match = PART.exec(text.trim().toUpperCase())
  if (!match) return undefined
  const [, day, word, year] = match
  const part: DatePart = { year: Number(year) }
  if (word !== undefined) {
    const month = monthFromGedcomWord(word)
    if (month === undefined) return undefined
    part.month = month
  }
  if (day !== undefined) {
    if (part.month === undefined) return undefined
    part.day = Number(day)
  }
  return isValidDatePart(part) ? part : undefined
}

function readPeriod(value: string): GenDate | undefined {
  const match = PERIOD.exec(value)
  if (!match) return undefined
  const [, fromText, toAfterFrom, toOnly] = match
  const toText = toAfterFrom ?? toOnly
  const from = fromText === undefined ? undefined : parseGedcomDatePart(fromText)
  const to = toText === undefined ? undefined : parseGedcomDatePart(toText)
  if ((fromText !== undefined && !from) || (toText !== undefined && !to)) return undefined
  return makePeriod(from, to)
}

function readQualified(value: string): GenDate | undefined {
  const match = QUALIFIED.exec(value)
  if (!match) return undefined
  const rest = match[2].endsWith(')') ? match[2].replace(TRAILING_PHRASE, '') : match[2]
  const date = parseGedcomDatePart(rest)
  return date ? { kind: KIND_OF_QUALIFIER_TAG[match[1].toUpperCase()], date } : undefined
}

/** Reads a GEDCOM date value; never fails: what it cannot read is kept as text. */
export function parseGedcomDate(input: string): GenDate {
  const value = input.trim()
  if (value === '') return NO_DATE
  if (value.startsWith('(') && value.endsWith(')')) return { kind: 'text', text: value.slice(1, -1) }
  const asText: GenDate = { kind: 'text', text: value }
  if (value.toUpperCase().includes('@#D')) return asText

  const between = BETWEEN.exec(value)
  if (between) {
    const from = parseGedcomDatePart(between[1])
    const to = parseGedcomDatePart(between[2])
    return from && to ? { kind: 'between', from, to } : asText
  }
  if (PERIOD_START.test(value)) return readPeriod(value) ?? asText
  if (QUALIFIED.test(value)) return readQualified(value) ?? asText

  const date = parseGedcomDatePart(value)
  return date ? { kind: 'exact', date } : asText
}
