// The parts of a family book about one person: the life story when one is stored, the
// ancestors, the descendants and the index of the whole tree. The reports come from the
// catalogue, which loading the reports room fills.
// The book is made of the catalogue's reports, so the catalogue must be filled first.
import '../catalogue/allReports'
import { buildReport } from '../catalogue/reportRegistry'
import type { ReportDocument } from '../document/reportDocument'
import { loadStoryNote } from '../lifeStory/loadStoryNote'
import { inLocale, type ReportSettings } from '../settings/reportSettings'
import type { ViewDb } from '../view/viewQueries'

export interface BookPart {
  /** Also the anchor of the part in the book. */
  id: 'lifeStory' | 'ahnentafel' | 'descendants' | 'index'
  title: string
  document: ReportDocument
}

export interface BookSubject {
  personId: string
  /** Passed to the reports as it is; they apply their own defaults and limit. */
  generations: number | null | undefined
}

export async function bookParts(db: ViewDb, subject: BookSubject, settings: ReportSettings, now: Date): Promise<BookPart[]> {
  const { personId, generations } = subject
  const parts: BookPart[] = []
  if ((await loadStoryNote(db, personId)) !== null) {
    parts.push({ id: 'lifeStory', title: inLocale(settings, 'Levensverhaal', 'Life story'), document: await buildReport(db, 'lifeStory', { settings, now, personId }) })
  }
  // The book has one index of its own, so the two genealogies leave theirs out.
  const lines = { settings: { ...settings, index: false }, now, personId, params: { generations: generations ?? undefined } }
  parts.push({ id: 'ahnentafel', title: inLocale(settings, 'Kwartierstaat', 'Ancestors'), document: await buildReport(db, 'ahnentafel', lines) })
  parts.push({ id: 'descendants', title: inLocale(settings, 'Parenteel', 'Descendants'), document: await buildReport(db, 'descendants', lines) })
  parts.push({ id: 'index', title: 'Index', document: await buildReport(db, 'index', { settings, now }) })
  return parts
}
