// How a search result reads in the archive dialog, and which of a record's names the
// user was searching for.
import type { ArchiveDate, ArchiveRecord, ArchiveRecordPerson } from '../archiveRecord'

const two = (value: number) => String(value).padStart(2, '0')

/** Day-month-year with the unknown parts left out; empty without a date. */
export function resultDateText(date: ArchiveDate | null): string {
  if (!date) return ''
  if (date.month === undefined) return String(date.year)
  return [date.day === undefined ? null : two(date.day), two(date.month), String(date.year)].filter((part) => part !== null).join('-')
}

export function resultPersonsText(persons: readonly ArchiveRecordPerson[]): string {
  return persons.map((person) => (person.role ? `${person.name} (${person.role})` : person.name)).join('; ')
}

/** A year field: empty, zero or not a number counts as no year. */
export function yearField(text: string | number): number | null {
  const year = Math.trunc(Number(String(text).trim() || 0))
  return Number.isFinite(year) && year !== 0 ? year : null
}

/**
 * The name under which the person appears in the loaded record: the record person whose
 * name is the searched one (ignoring case and surrounding blanks), else the first person
 * as the result list showed it.
 */
export function takeOverName(full: ArchiveRecord, searched: ArchiveRecord, formName: string): string {
  const wanted = formName.trim().toLowerCase()
  return full.persons.find((person) => person.name.trim().toLowerCase() === wanted)?.name ?? searched.persons[0]?.name ?? ''
}
