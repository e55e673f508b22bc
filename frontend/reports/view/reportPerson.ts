// What reports know of a person: read once per build, in the report's language,
// with the privacy filter already applied as the person's display state.
import { NO_DATE, type GenDate } from '@/records/dates'
import type { ReportSettings } from '../settings/reportSettings'
import type { FootnoteRegistry } from './footnoteRegistry'

/** "none": shown as the settings allow; the others: how a protected person is shown. */
export type DisplayState = 'none' | 'name' | 'label' | 'omit'

export interface ReportFact {
  id: string
  type: string
  label: string
  date: GenDate
  dateText: string
  year: number | null
  place: string
  description: string
  cause: string
  certainty: number
  witnesses: string[]
  /** Footnote numbers of the fact's citations. */
  notes: number[]
  noteTexts: string[]
}

export interface ReportPartner {
  relationshipId: string
  partnerId: string | null
  type: string
  facts: ReportFact[]
}

export interface ReportPerson {
  id: string
  sex: 'M' | 'F' | 'U'
  name: string
  listName: string
  surname: string
  given: string
  hidden: DisplayState
  facts: ReportFact[]
  noteTexts: string[]
  portrait: string | null
  partners: ReportPartner[]
  birth: GenDate
  death: GenDate
  birthPlace: string
}

export interface ReportView {
  /** In the order the persons were read. */
  persons: Map<string, ReportPerson>
  footnotes: FootnoteRegistry
  settings: ReportSettings
}

/** A person with nothing read yet: no name, facts or relations, shown in full. */
export function blankReportPerson(id: string): ReportPerson {
  return { id, sex: 'U', name: '?', listName: '?', surname: '', given: '', hidden: 'none', facts: [], noteTexts: [], portrait: null, partners: [], birth: NO_DATE, death: NO_DATE, birthPlace: '' }
}
