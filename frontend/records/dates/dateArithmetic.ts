// Sort keys, ordering and differences of dates, all on Julian day numbers.

import { dateAnchor, julianDay, monthLength, type DatePart, type GenDate } from './genDate'

/** The key that orders a date, or null for a date without one (`none`, `text`). */
export function sortDate(date: GenDate): number | null {
  switch (date.kind) {
    case 'none':
    case 'text':
      return null
    case 'between':
      // The mean, a half rounded up.
      return Math.ceil((julianDay(date.from) + julianDay(date.to)) / 2)
    default: {
      const anchor = dateAnchor(date)
      return anchor ? julianDay(anchor) : null
    }
  }
}

/** Earlier first; dates without a key last. Equal keys compare equal so a stable sort keeps their order. */
export function compareGenDates(a: GenDate, b: GenDate): number {
  const keyA = sortDate(a)
  const keyB = sortDate(b)
  if (keyA === null) return keyB === null ? 0 : 1
  if (keyB === null) return -1
  return keyA - keyB
}

export interface DateDifference {
  years: number
  months: number
  days: number
}

interface FullDate {
  year: number
  month: number
  day: number
}

function filledIn(part: DatePart): FullDate {
  return { year: part.year, month: part.month ?? 1, day: part.day ?? 1 }
}

/** The date `months` months after `start`, its day held back to the end of a shorter month. */
function addMonths(start: FullDate, months: number): FullDate {
  const total = start.year * 12 + (start.month - 1) + months
  const year = Math.floor(total / 12)
  const month = (total % 12) + 1
  return { year, month, day: Math.min(start.day, monthLength(year, month)) }
}

/** Time from the anchor of `from` to the anchor of `to`; null when either lacks one or `to` lies earlier. */
export function dateDifference(from: GenDate, to: GenDate): DateDifference | null {
  const anchorFrom = dateAnchor(from)
  const anchorTo = dateAnchor(to)
  if (!anchorFrom || !anchorTo) return null
  const start = filledIn(anchorFrom)
  const end = filledIn(anchorTo)
  const endDay = julianDay(end)
  if (endDay < julianDay(start)) return null

  let months = (end.year - start.year) * 12 + (end.month - start.month)
  while (months > 0 && julianDay(addMonths(start, months)) > endDay) months--
  return {
    years: Math.floor(months / 12),
    months: months % 12,
    days: endDay - julianDay(addMonths(start, months)),
  }
}
