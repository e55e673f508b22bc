// The genealogical date value and the calendar rules under it. Only the
// proleptic Gregorian calendar exists here.

export interface DatePart {
  year: number
  month?: number
  day?: number
}

export const SINGLE_DATE_KINDS = ['exact', 'about', 'before', 'after', 'estimated', 'calculated'] as const
export type SingleDateKind = (typeof SINGLE_DATE_KINDS)[number]

export const DATE_KINDS = ['none', 'text', ...SINGLE_DATE_KINDS, 'between', 'period'] as const
export type DateKind = (typeof DATE_KINDS)[number]

export type GenDate =
  | { kind: 'none' }
  | { kind: 'text'; text: string }
  | { kind: SingleDateKind; date: DatePart }
  | { kind: 'between'; from: DatePart; to: DatePart }
  /** At least one end is present; build it with `makePeriod`. */
  | { kind: 'period'; from?: DatePart; to?: DatePart }

export const NO_DATE: GenDate = Object.freeze({ kind: 'none' })

const SINGLE_KIND_SET: ReadonlySet<string> = new Set(SINGLE_DATE_KINDS)

export function isSingleDateKind(kind: string): kind is SingleDateKind {
  return SINGLE_KIND_SET.has(kind)
}

export const MIN_YEAR = 1
export const MAX_YEAR = 9999

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0
}

const MONTH_LENGTHS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]

export function monthLength(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : MONTH_LENGTHS[month - 1]
}

export function isValidDatePart(part: DatePart): boolean {
  const { year, month, day } = part
  if (!Number.isInteger(year) || year < MIN_YEAR || year > MAX_YEAR) return false
  if (month === undefined) return day === undefined
  if (!Number.isInteger(month) || month < 1 || month > 12) return false
  if (day === undefined) return true
  return Number.isInteger(day) && day >= 1 && day <= monthLength(year, month)
}

/** Day number in the proleptic Gregorian calendar; a missing month or day counts as 1. */
export function julianDay(part: DatePart): number {
  const month = part.month ?? 1
  const day = part.day ?? 1
  const a = Math.floor((14 - month) / 12)
  const y = part.year + 4800 - a
  const m = month + 12 * a - 3
  return (
    day +
    Math.floor((153 * m + 2) / 5) +
    365 * y +
    Math.floor(y / 4) -
    Math.floor(y / 100) +
    Math.floor(y / 400) -
    32045
  )
}

/** The one part that stands for the whole date. */
export function dateAnchor(date: GenDate): DatePart | undefined {
  switch (date.kind) {
    case 'none':
    case 'text':
      return undefined
    case 'between':
      return date.from
    case 'period':
      return date.from ?? date.to
    default:
      return date.date
  }
}

export function makePeriod(from?: DatePart | null, to?: DatePart | null): GenDate {
  if (!from && !to) return NO_DATE
  const period: { kind: 'period'; from?: DatePart; to?: DatePart } = { kind: 'period' }
  if (from) period.from = from
  if (to) period.to = to
  return period
}
