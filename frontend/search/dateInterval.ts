// A genealogical date as the span of days it can mean, in Julian day numbers: how the
// checks and the duplicate scorer compare dates whatever their precision.
import { julianDay, monthLength, type DateKind, type DatePart, type GenDate } from '@/records/dates'

export type DatePrecision = 'day' | 'month' | 'year' | 'none'

export interface DateInterval {
  /** Earliest day the date can mean; null when open towards the past. */
  lo: number | null
  /** Latest day the date can mean; null when open towards the future. */
  hi: number | null
  precision: DatePrecision
  kind: DateKind
}

/** Days in a year, as the checks and the finder count. */
export const yearDays = 365.2425

/** An approximate date may lie this many days either side of what was written. */
const approximateSlack = 365

export function firstDay(part: DatePart): number {
  return julianDay(part)
}

export function lastDay(part: DatePart): number {
  if (part.day !== undefined) return julianDay(part)
  if (part.month !== undefined) return julianDay({ year: part.year, month: part.month, day: monthLength(part.year, part.month) })
  return julianDay({ year: part.year, month: 12, day: 31 })
}

export function precisionOf(part: DatePart): DatePrecision {
  if (part.day !== undefined) return 'day'
  return part.month !== undefined ? 'month' : 'year'
}

export function dateInterval(date: GenDate): DateInterval {
  switch (date.kind) {
    case 'none':
    case 'text':
      return { lo: null, hi: null, precision: 'none', kind: date.kind }
    case 'exact':
      return { lo: firstDay(date.date), hi: lastDay(date.date), precision: precisionOf(date.date), kind: 'exact' }
    case 'before':
      return { lo: null, hi: lastDay(date.date), precision: precisionOf(date.date), kind: 'before' }
    case 'after':
      return { lo: firstDay(date.date), hi: null, precision: precisionOf(date.date), kind: 'after' }
    case 'between':
      return { lo: firstDay(date.from), hi: lastDay(date.to), precision: 'year', kind: 'between' }
    case 'period': {
      const anchor = date.from ?? date.to
      return {
        lo: date.from ? firstDay(date.from) : null,
        hi: date.to ? lastDay(date.to) : null,
        precision: anchor ? precisionOf(anchor) : 'none',
        kind: 'period',
      }
    }
    default:
      return {
        lo: firstDay(date.date) - approximateSlack,
        hi: lastDay(date.date) + approximateSlack,
        precision: precisionOf(date.date),
        kind: date.kind,
      }
  }
}
