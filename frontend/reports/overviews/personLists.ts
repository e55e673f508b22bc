// Persons listed with their dates: everyone with an age, those without a partner, and
// those linked to nobody at all.
import { dateDifference } from '@/records/dates'
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ReportPerson } from '../view/reportPerson'
import { detailsVisible, overviewPersonName, personsByListName, shownDate } from './overviewRows'

export async function agesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const rows = personsByListName(view).map((person) => {
    const name = overviewPersonName(settings, person)
    if (name === null) return null
    const age = detailsVisible(person) && person.death.kind !== 'none' ? dateDifference(person.birth, person.death) : null
    return [name, shownDate(settings, person, person.birth), shownDate(settings, person, person.death), age ? String(age.years) : '']
  })
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Geboren', 'Born'), inLocale(settings, 'Overleden', 'Died'), inLocale(settings, 'Leeftijd', 'Age')]
  return tableDocument(context, view, 'ovAges', inLocale(settings, 'Leeftijden', 'Ages'), head, rows)
}

// A relationship counts only with a second person in it.
const partnered = 'SELECT person1_id AS id FROM relationships WHERE person1_id IS NOT NULL AND person2_id IS NOT NULL UNION SELECT person2_id FROM relationships WHERE person1_id IS NOT NULL AND person2_id IS NOT NULL'
const linked = `${partnered} UNION SELECT child_id FROM parent_child UNION SELECT parent_id FROM parent_child`

/** The persons whom the query does not name, by list name; the names and displays come from the list form of the view. */
async function unlinkedPersons(context: ReportContext, id: string, title: [nl: string, en: string], linkedIds: string): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const excluded = new Set((await context.db.query<{ id: string }>(linkedIds)).map((row) => row.id))
  const row = (person: ReportPerson) => {
    const name = overviewPersonName(settings, person)
    return name === null ? null : [name, shownDate(settings, person, person.birth), shownDate(settings, person, person.death)]
  }
  const rows = personsByListName(view).filter((person) => !excluded.has(person.id)).map(row)
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Geboren', 'Born'), inLocale(settings, 'Overleden', 'Died')]
  return tableDocument(context, view, id, inLocale(settings, ...title), head, rows)
}

export const noPartnerReport = (context: ReportContext) => unlinkedPersons(context, 'ovNoPartner', ['Personen zonder partner', 'Persons without a partner'], partnered)

export const isolatedReport = (context: ReportContext) => unlinkedPersons(context, 'ovIsolated', ['Losse personen', 'Isolated persons'], linked)
