// Report persons and facts made in memory, for the tests of the document helpers and renderers.
import { NO_DATE, type GenDate } from '@/records/dates'
import { defaultReportSettings, type ReportSettings } from '../settings/reportSettings'
import { FootnoteRegistry } from '../view/footnoteRegistry'
import { blankReportPerson, type ReportFact, type ReportPerson, type ReportView } from '../view/reportPerson'

export const yearDate = (year: number): GenDate => ({ kind: 'exact', date: { year } })

export function reportFact(type: string, fields: Partial<ReportFact> = {}): ReportFact {
  return { id: `f-${type}`, type, label: type, date: NO_DATE, dateText: '', year: null, place: '', description: '', cause: '', certainty: 3, witnesses: [], notes: [], noteTexts: [], ...fields }
}

export function reportPerson(id: string, fields: Partial<ReportPerson> = {}): ReportPerson {
  return { ...blankReportPerson(id), name: id, listName: id, ...fields }
}

export function settingsWith(fields: Partial<ReportSettings> = {}): ReportSettings {
  return { ...defaultReportSettings, privacy: { ...defaultReportSettings.privacy }, ...fields }
}

export function viewOf(persons: ReportPerson[], settings = settingsWith()): ReportView {
  return { persons: new Map(persons.map((person) => [person.id, person])), footnotes: new FootnoteRegistry(), settings }
}
