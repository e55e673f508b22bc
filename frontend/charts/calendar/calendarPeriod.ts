// Moving through the calendar a month or a year at a time, and its days with entries.
import type { AnniversaryEntry } from './anniversaries'

export type CalendarPeriod = 'month' | 'year'

export interface CalendarMonth {
  year: number
  month: number
}

/** One period back or on; months wrap into the previous or next year. */
export function stepPeriod(at: CalendarMonth, period: CalendarPeriod, by: 1 | -1): CalendarMonth {
  if (period === 'year') return { year: at.year + by, month: at.month }
  const total = at.year * 12 + (at.month - 1) + by
  return { year: Math.floor(total / 12), month: (total % 12) + 1 }
}

export interface DayGroup {
  month: number
  day: number
  entries: AnniversaryEntry[]
}

/** The sorted entries grouped by their day, in their order. */
export function dayGroups(entries: readonly AnniversaryEntry[]): DayGroup[] {
  const groups: DayGroup[] = []
  for (const entry of entries) {
    const last = groups.at(-1)
    if (last && last.month === entry.month && last.day === entry.day) last.entries.push(entry)
    else groups.push({ month: entry.month, day: entry.day, entries: [entry] })
  }
  return groups
}
