// Every relationship with its start, its end and how many years it lasted.
import type { Row, SqlValue } from '@/tree/sql'
import { compareGenDates, dateDifference, NO_DATE, type GenDate } from '@/records/dates'
import { tableDocument } from '../document/assembleReport'
import { dateText } from '../document/personText'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { plainText } from '../view/plainText'
import type { ReportFact, ReportPerson } from '../view/reportPerson'
import { detailsVisible, overviewPersonName } from './overviewRows'

interface RelationshipRow extends Row {
  id: string
  type: SqlValue
  person1_id: string | null
  person2_id: string | null
}

const firstOf = (facts: readonly ReportFact[], types: readonly string[]) => facts.find((fact) => types.includes(fact.type))

/** The earlier of the deaths that are known; an undated text comes after any dated one. */
function earlierDeath(persons: readonly (ReportPerson | undefined)[]): GenDate {
  const deaths = persons.map((person) => person?.death ?? NO_DATE).filter((death) => death.kind !== 'none')
  return deaths.sort(compareGenDates)[0] ?? NO_DATE
}

export async function relationshipsReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now)
  const relationships = await context.db.query<RelationshipRow>('SELECT id, type, person1_id, person2_id FROM relationships ORDER BY sort_order, created_at')
  const rows = relationships.map((relationship) => {
    const persons = [relationship.person1_id, relationship.person2_id].map((id) => (id === null ? undefined : view.persons.get(id)))
    const names = persons.map((person) => overviewPersonName(settings, person))
    if (names.includes(null)) return null
    const couple = [names.join(' & '), plainText(relationship.type)]
    if (!persons.every(detailsVisible)) return [...couple, '', '', '']
    const facts = persons.flatMap((person) => person?.partners ?? []).find((partner) => partner.relationshipId === relationship.id)?.facts ?? []
    const start = firstOf(facts, ['MARR']) ?? firstOf(facts, ['MARB'])
    const end = firstOf(facts, ['DIV', 'ANUL'])?.date ?? earlierDeath(persons)
    const years = start ? dateDifference(start.date, end)?.years : undefined
    return [...couple, start?.dateText ?? '', dateText(settings, end), years === undefined ? '' : String(years)]
  })
  const head = [inLocale(settings, 'Paar', 'Couple'), inLocale(settings, 'Soort', 'Type'), inLocale(settings, 'Begin', 'Start'), inLocale(settings, 'Einde', 'End'), inLocale(settings, 'Jaren', 'Years')]
  return tableDocument(context, view, 'ovRelationships', inLocale(settings, 'Relaties met duur', 'Relationships with duration'), head, rows)
}
