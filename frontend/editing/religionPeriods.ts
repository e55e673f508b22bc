// The religion tab's reading of typed years and its one chronological overview of the
// person's religion periods and religious events.
import { formatGenDate, type GenDate } from '@/records/dates'
import { FACT_TYPES } from '@/records/facts/factTypes'

/** The person fact types counted as religious, in table order. */
export const RELIGIOUS_FACT_TAGS: readonly string[] = Object.freeze(
  FACT_TYPES.filter((type) => type.owner === 'person' && type.category === 'religious').map((type) => type.tag),
)

/** The whole number a year field starts with; empty text, 0 and text that starts otherwise give none. */
export function yearFromText(text: string): number | null {
  const match = /^-?\d+/.exec(text.trim())
  const year = match ? Number.parseInt(match[0], 10) : 0
  return year === 0 || !Number.isSafeInteger(year) ? null : year
}

interface ReligiousFact {
  type: string
  institutionId: string | null
}

/** A religious event is a fact of a religious type or any fact at an institution. */
export function isReligiousEvent(fact: ReligiousFact): boolean {
  return RELIGIOUS_FACT_TAGS.includes(fact.type) || fact.institutionId !== null
}

export interface PeriodLine {
  fromYear: number | null
  toYear: number | null
  religionName: string
}

export interface EventLine {
  date: GenDate
  label: string
  institutionName: string | null
  placePath: string | null
}

export interface OverviewLine {
  key: string
  text: string
}

const undatedKey = Number.MAX_SAFE_INTEGER

function periodText(period: PeriodLine): string {
  return `${period.fromYear ?? '?'} – ${period.toYear ?? ''} ${period.religionName}`.trim()
}

function eventText(event: EventLine, dateText: string): string {
  const town = event.placePath?.split(',')[0]?.trim() ?? ''
  return [dateText, event.label, event.institutionName ?? '', town].filter((part) => part !== '').join(' · ')
}

/**
 * One line per period and event, by year: a period by its start year, an event by the first
 * four digits of its short Dutch date; undated ones last, and on equal years periods first.
 */
export function religionOverview(periods: readonly (PeriodLine & { id: string })[], events: readonly (EventLine & { id: string })[]): OverviewLine[] {
  const lines = [
    ...periods.map((period) => ({ key: `period-${period.id}`, year: period.fromYear ?? undatedKey, text: periodText(period) })),
    ...events.map((event) => {
      const dateText = formatGenDate(event.date, 'nl', 'short')
      const digits = /\d{4}/.exec(dateText)
      return { key: `event-${event.id}`, year: digits ? Number(digits[0]) : undatedKey, text: eventText(event, dateText) }
    }),
  ]
  // The sort is stable, so equal years keep periods before events, each in its own order.
  return lines.sort((a, b) => a.year - b.year).map(({ key, text }) => ({ key, text }))
}
