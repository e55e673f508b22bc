// A residence's period typed as two exact dates, one side at a time.
import { julianDay, makePeriod, parseGenDate, type DatePart, type GenDate } from '@/records/dates'

export type PeriodSide = 'from' | 'to'

export interface PeriodEnds {
  from?: DatePart
  to?: DatePart
}

export type PeriodCommit = { ok: true; ends: PeriodEnds; date: GenDate } | { ok: false }

/** The ends of a stored date: those of a period, none for any other kind. */
export function periodEnds(date: GenDate): PeriodEnds {
  return date.kind === 'period' ? { from: date.from, to: date.to } : {}
}

/**
 * The period after typing `text` on one side: refused when the text is not one exact date or
 * when the to date would lie before the from date; an emptied side drops that end.
 */
export function commitPeriodSide(base: PeriodEnds, side: PeriodSide, text: string): PeriodCommit {
  const trimmed = text.trim()
  let part: DatePart | undefined
  if (trimmed !== '') {
    const parsed = parseGenDate(trimmed)
    if (parsed.kind !== 'exact') return { ok: false }
    part = parsed.date
  }
  const ends: PeriodEnds = { ...base, [side]: part }
  if (ends.from && ends.to && julianDay(ends.from) > julianDay(ends.to)) return { ok: false }
  return { ok: true, ends, date: makePeriod(ends.from, ends.to) }
}
