// The births, deaths and marriages that research has not finished: dates left incomplete,
// facts without a source.
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ReportFact, ReportPerson } from '../view/reportPerson'
import { factsWithRelationships } from './factLists'
import { detailsVisible, personsByListName } from './overviewRows'

const checkedTypes: ReadonlySet<string> = new Set(['BIRT', 'DEAT', 'MARR'])

/** A marriage is listed once under each partner whose details show. */
async function checkedFacts(
  context: ReportContext,
  id: string,
  title: [nl: string, en: string],
  head: string[],
  wanted: (fact: ReportFact) => boolean,
  row: (person: ReportPerson, fact: ReportFact) => string[],
): Promise<ReportDocument> {
  const view = await reportViewOfAll(context.db, context.settings, context.now)
  const rows = personsByListName(view)
    .filter(detailsVisible)
    .flatMap((person) => factsWithRelationships(person).filter((fact) => checkedTypes.has(fact.type) && wanted(fact)).map((fact) => row(person, fact)))
  return tableDocument(context, view, id, inLocale(context.settings, ...title), head, rows)
}

const isComplete = (fact: ReportFact) => fact.date.kind === 'exact' && fact.date.date.month !== undefined && fact.date.date.day !== undefined

export function incompleteDatesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const head = [inLocale(settings, 'Persoon', 'Person'), inLocale(settings, 'Feit', 'Fact'), inLocale(settings, 'Datum', 'Date')]
  return checkedFacts(context, 'ovIncompleteDates', ['Onvolledige datums', 'Incomplete dates'], head, (fact) => !isComplete(fact), (person, fact) => [person.listName, fact.label, fact.dateText || '—'])
}

/** Every shown fact of a person whose details show has its citations numbered, so no number means no citation. */
export function missingSourcesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const head = [inLocale(settings, 'Persoon', 'Person'), inLocale(settings, 'Feit', 'Fact'), inLocale(settings, 'Datum', 'Date'), inLocale(settings, 'Plaats', 'Place')]
  return checkedFacts(context, 'ovMissingSources', ['Ontbrekende bronnen', 'Missing sources'], head, (fact) => fact.notes.length === 0, (person, fact) => [person.listName, fact.label, fact.dateText, fact.place])
}
