// Everyone of the tree with dates, place and age, by list name.
import { dateDifference } from '@/records/dates'
import { tableDocument } from '../document/assembleReport'
import { dateText, shownName } from '../document/personText'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { byListName } from './byListName'

export async function everyoneReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const rows = byListName([...view.persons.values()].filter((person) => person.hidden !== 'omit')).map((person) => {
    if (person.hidden !== 'none') return [shownName(settings, person), '', '', '', '']
    const age = person.death.kind === 'none' ? null : dateDifference(person.birth, person.death)
    return [person.listName, dateText(settings, person.birth), person.birthPlace, dateText(settings, person.death), age ? String(age.years) : '']
  })
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Geboren', 'Born'), inLocale(settings, 'Plaats', 'Place'), inLocale(settings, 'Overleden', 'Died'), inLocale(settings, 'Leeftijd', 'Age')]
  const document = tableDocument(context, view, 'everyone', inLocale(settings, 'Iedereen', 'Everyone'), head, rows)
  return { ...document, subtitle: `${rows.length} ${inLocale(settings, 'personen', 'persons')}` }
}
