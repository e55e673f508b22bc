// How the checks (and the duplicate scorer) read a genealogical date: as the span of
// days it can mean, open on a side that the date leaves open.
import { genDateFromColumns, julianDay, monthLength, type DateColumnsRow, type DatePart, type GenDate } from '@/records/dates'

export type DatePrecision = 'day' | 'month' | 'year' | 'none'

export interface DateInterval {
  /** Julian day number of the earliest day the date can mean; null when open towards the past. */
  lo: number | null
  /** Julian day number of the latest day; null when open towards the future. */
  hi: number | null
  precision: DatePrecision
  kind: GenDate['kind']
}

export const EMPTY_INTERVAL: DateInterval = Object.freeze({ lo: null, hi: null, precision: 'none', kind: 'none' })

export const YEAR_DAYS = 365.2425
/** The slack of about, estimated and calculated dates: one year, rounded to whole days. */
const VAGUE_DAYS = 365

function firstDay(part: DatePart): number {
  return julianDay({ year: part.year, month: part.month ?? 1, day: part.day ?? 1 })
}

function lastDay(part: DatePart): number {
  if (part.month === undefined) return julianDay({ year: part.year, month: 12, day: 31 })
  return julianDay({ year: part.year, month: part.month, day: part.day ?? monthLength(part.year, part.month) })
}

function precisionOf(part: DatePart): DatePrecision {
  if (part.day !== undefined) return 'day'
  return part.month !== undefined ? 'month' : 'year'
}

export function dateInterval(date: GenDate): DateInterval {
  switch (date.kind) {
    case 'none':
    case 'text':
      return { lo: null, hi: null, precision: 'none', kind: date.kind }
    case 'exact':
      return { lo: firstDay(date.date), hi: lastDay(date.date), precision: precisionOf(date.date), kind: date.kind }
    // "Before 1830" cannot mean a day of 1830, nor "after 1830" one.
    case 'before':
      return { lo: null, hi: firstDay(date.date) - 1, precision: precisionOf(date.date), kind: date.kind }
    case 'after':
      return { lo: lastDay(date.date) + 1, hi: null, precision: precisionOf(date.date), kind: date.kind }
    case 'between':
      return { lo: firstDay(date.from), hi: lastDay(date.to), precision: 'year', kind: date.kind }
    case 'period': {
      const anchor = date.from ?? date.to
      return {
        lo: date.from ? firstDay(date.from) : null,
        hi: date.to ? lastDay(date.to) : null,
        precision: anchor ? precisionOf(anchor) : 'none',
        kind: date.kind,
      }
    }
    default:
      return {
        lo: firstDay(date.date) - VAGUE_DAYS,
        hi: lastDay(date.date) + VAGUE_DAYS,
        precision: precisionOf(date.date),
        kind: date.kind,
      }
  }
}

/** The interval of a stored row's date columns; an empty or "none" kind gives the empty interval. */
export function rowInterval(row: DateColumnsRow): DateInterval {
  if (!row.date_kind || row.date_kind === 'none') return EMPTY_INTERVAL
  return dateInterval(genDateFromColumns(row))
}

/**
 * Reads the intervals of stored date columns, each distinct date once: facts share
 * few dates, so a whole tree's facts share a small set of interval objects. The
 * intervals given are frozen, as they are shared.
 */
export function intervalReader(): (kind: string | null, date1: string | null, date2: string | null) => DateInterval {
  const known = new Map<string, Map<string | null, Map<string | null, DateInterval>>>()
  return (kind, date1, date2) => {
    if (!kind || kind === 'none') return EMPTY_INTERVAL
    let byFirst = known.get(kind)
    if (!byFirst) known.set(kind, (byFirst = new Map()))
    let bySecond = byFirst.get(date1)
    if (!bySecond) byFirst.set(date1, (bySecond = new Map()))
    let interval = bySecond.get(date2)
    if (!interval) bySecond.set(date2, (interval = Object.freeze(rowInterval({ date_kind: kind, date1, date2, date_text: null }))))
    return interval
  }
}

export function hasBound(a: DateInterval | undefined): a is DateInterval {
  return a !== undefined && (a.lo !== null || a.hi !== null)
}

/** a must lie before b whatever day each really means. */
export function entirelyBefore(a: DateInterval | undefined, b: DateInterval | undefined): boolean {
  return a !== undefined && b !== undefined && a.hi !== null && b.lo !== null && a.hi < b.lo
}

/** The largest number of years from a to b, or null. */
export function maxYears(a: DateInterval | undefined, b: DateInterval | undefined): number | null {
  if (a?.lo == null || b?.hi == null) return null
  return (b.hi - a.lo) / YEAR_DAYS
}

/** The smallest number of years from a to b, or null. */
export function minYears(a: DateInterval | undefined, b: DateInterval | undefined): number | null {
  if (a?.hi == null || b?.lo == null) return null
  return (b.lo - a.hi) / YEAR_DAYS
}

/**
 * Years as a finding shows them. The age rules hold this number, not the exact one,
 * against their limits: a mother a day short of 14 by the average year would
 * otherwise read "was 14 (minimum 14)".
 */
export const roundYears = (years: number) => Math.round(years * 10) / 10

/** The Julian day number of a moment's date in UTC. */
export function julianDayOf(moment: Date): number {
  return julianDay({ year: moment.getUTCFullYear(), month: moment.getUTCMonth() + 1, day: moment.getUTCDate() })
}
