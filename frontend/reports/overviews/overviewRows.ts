// What the overviews share: how a person is named in a row, whether its details show,
// and the counts of surnames.
import type { GenDate } from '@/records/dates'
import { dateText, privateLabel } from '../document/personText'
import { byListName } from '../lists/byListName'
import type { ReportSettings } from '../settings/reportSettings'
import type { ReportPerson, ReportView } from '../view/reportPerson'

type Locale = Pick<ReportSettings, 'locale'>

/** "?" without a person; null (the row is dropped) for one left out of reports. */
export function overviewPersonName(settings: Locale, person: ReportPerson | undefined): string | null {
  if (!person) return '?'
  if (person.hidden === 'omit') return null
  if (person.hidden === 'label') return privateLabel(settings)
  return person.listName
}

export const detailsVisible = (person: ReportPerson | undefined): boolean => !person || person.hidden === 'none'

/** The date text when the person's details show, else empty. */
export function shownDate(settings: Pick<ReportSettings, 'locale' | 'dateStyle'>, person: ReportPerson, date: GenDate): string {
  return detailsVisible(person) ? dateText(settings, date) : ''
}

export const collator = new Intl.Collator()

export const personsByListName = (view: ReportView): ReportPerson[] => byListName([...view.persons.values()])

/** Exact trimmed texts (case and prefix count), in the order first met; omitted persons do not count. */
export function surnameCounts(view: ReportView): Map<string, number> {
  const counts = new Map<string, number>()
  for (const person of view.persons.values()) {
    if (person.hidden === 'omit') continue
    const surname = person.surname.trim()
    if (surname !== '') counts.set(surname, (counts.get(surname) ?? 0) + 1)
  }
  return counts
}
