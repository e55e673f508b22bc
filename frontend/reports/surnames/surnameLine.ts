// The name list: every bearer of a surname as one table, in order of birth.
import { assembleReport } from '../document/assembleReport'
import { dateText, shownName } from '../document/personText'
import { table, type ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import { plainText } from '../view/plainText'
import type { ReportPerson } from '../view/reportPerson'
import { byBirthThenName, surnameHolders } from './surnameHolders'

export async function surnameLineReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const holders = await surnameHolders(context.db, context.params.surname)
  const view = await personReportView(context.db, holders, settings, context.now)
  const listed = [...view.persons.values()].filter((person) => person.hidden !== 'omit').sort(byBirthThenName)
  const row = (person: ReportPerson) => {
    const shown = person.hidden === 'none'
    return [shownName(settings, person), shown ? dateText(settings, person.birth) : '', shown ? person.birthPlace : '', shown ? dateText(settings, person.death) : '']
  }
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Geboren', 'Born'), inLocale(settings, 'Plaats', 'Place'), inLocale(settings, 'Overleden', 'Died')]
  const subtitle = `${plainText(context.params.surname)} · ${listed.length}`
  return assembleReport(context, view, 'surnameLine', inLocale(settings, 'Naamreeks', 'Name list'), subtitle, [table(head, listed.map(row))], listed.map((person) => ({ person, number: '' })))
}
