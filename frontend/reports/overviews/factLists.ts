// Every fact, note and witness of the tree, person by person.
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ReportPerson } from '../view/reportPerson'
import { collator, detailsVisible, overviewPersonName, personsByListName } from './overviewRows'

export async function allFactsReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now)
  const rows = personsByListName(view).flatMap((person) => {
    const name = overviewPersonName(settings, person)
    if (name === null) return []
    if (!detailsVisible(person)) return [[name, '', '', '', '']]
    return person.facts.map((fact) => [name, fact.label, fact.dateText, fact.place, fact.description])
  })
  const head = [inLocale(settings, 'Persoon', 'Person'), inLocale(settings, 'Feit', 'Fact'), inLocale(settings, 'Datum', 'Date'), inLocale(settings, 'Plaats', 'Place'), inLocale(settings, 'Omschrijving', 'Description')]
  return tableDocument(context, view, 'ovAllFacts', inLocale(settings, 'Alle feiten', 'All facts'), head, rows)
}

export async function notesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now)
  const aboutPerson = inLocale(settings, 'Persoon', 'Person')
  const rows = personsByListName(view)
    .filter(detailsVisible)
    .flatMap((person) => [
      ...person.noteTexts.map((text) => [person.listName, aboutPerson, text]),
      ...person.facts.flatMap((fact) => fact.noteTexts.map((text) => [person.listName, fact.label, text])),
    ])
  const head = [aboutPerson, inLocale(settings, 'Bij', 'About'), inLocale(settings, 'Tekst', 'Text')]
  return tableDocument(context, view, 'ovNotes', inLocale(settings, 'Notities', 'Notes'), head, rows)
}

/** The person's own facts, then the facts of each of its relationships. */
export const factsWithRelationships = (person: ReportPerson) => [...person.facts, ...person.partners.flatMap((partner) => partner.facts)]

export async function witnessesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now)
  const rows = personsByListName(view)
    .filter(detailsVisible)
    .flatMap((person) => factsWithRelationships(person).flatMap((fact) => fact.witnesses.map((witness) => [witness, person.listName, fact.label, fact.dateText])))
    .sort((a, b) => collator.compare(a[0], b[0]))
  const head = [inLocale(settings, 'Getuige (rol)', 'Witness (role)'), inLocale(settings, 'Bij persoon', 'For person'), inLocale(settings, 'Feit', 'Fact'), inLocale(settings, 'Datum', 'Date')]
  return tableDocument(context, view, 'ovWitnesses', inLocale(settings, 'Getuigen', 'Witnesses'), head, rows)
}
