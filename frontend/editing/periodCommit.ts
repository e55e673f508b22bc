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

function samePart(a: DatePart | undefined, b: DatePart | undefined): boolean {
  return a?.year === b?.year && a?.month === b?.month && a?.day === b?.day
}

export function sameEnds(a: PeriodEnds, b: PeriodEnds): boolean {
  return samePart(a.from, b.from) && samePart(a.to, b.to)
}

/**
 * What the next typed side builds on while commits are on their way. A stored value that
 * this editor sent earlier, or the one it started from, is a reload arriving late and does
 * not replace what was sent last; the last one arriving, or any other value (changed
 * elsewhere, as by an undo), ends the wait.
 */
export class PendingPeriod {
  private base: PeriodEnds | null = null
  private sent: PeriodEnds[] = []

  next(stored: PeriodEnds): PeriodEnds {
    return this.sent.at(-1) ?? stored
  }

  sending(stored: PeriodEnds, ends: PeriodEnds): void {
    if (this.sent.length === 0) this.base = stored
    this.sent.push(ends)
  }

  arrived(stored: PeriodEnds): void {
    const last = this.sent.at(-1)
    if (!last) return
    const earlier = (this.base !== null && sameEnds(stored, this.base)) || this.sent.some((ends) => sameEnds(ends, stored))
    if (earlier && !sameEnds(stored, last)) return
    this.base = null
    this.sent = []
  }
}
