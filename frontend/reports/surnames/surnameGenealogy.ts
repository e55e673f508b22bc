// The surname genealogy: every bearer of a surname by century of birth, with partners.
import { assembleReport, type NumberedPerson } from '../document/assembleReport'
import { entryBlock } from '../document/entryBlock'
import { partnerLines, yearOf } from '../document/personText'
import { heading, type ReportBlock, type ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { personReportView } from '../view/personReportView'
import { plainText } from '../view/plainText'
import type { ReportPerson } from '../view/reportPerson'
import { byBirthThenName, partnersOf, surnameHolders } from './surnameHolders'

function centuryLabel(context: ReportContext, person: ReportPerson): string {
  const year = person.hidden === 'none' ? yearOf(person.birth) : ''
  if (year === '') return inLocale(context.settings, 'Onbekend', 'Unknown')
  // The English label keeps the Dutch ordinal "e" as well.
  return `${Math.floor(Number(year) / 100) + 1}e ${inLocale(context.settings, 'eeuw', 'century')}`
}

export async function surnameGenealogyReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const holders = await surnameHolders(context.db, context.params.surname)
  // The partners are read too, so that the partner lines can name them.
  const view = await personReportView(context.db, [...holders, ...(await partnersOf(context.db, holders))], settings, context.now)
  const listed = holders
    .map((id) => view.persons.get(id))
    .filter((person): person is ReportPerson => person !== undefined && person.hidden !== 'omit')
    .sort(byBirthThenName)

  const blocks: ReportBlock[] = []
  const numbered: NumberedPerson[] = []
  let label: string | null = null
  listed.forEach((person, index) => {
    const century = centuryLabel(context, person)
    if (century !== label) blocks.push(heading(2, century))
    label = century
    const number = String(index + 1)
    blocks.push(entryBlock(context, person, number, { withFacts: false, lines: partnerLines(settings, view, person) }))
    numbered.push({ person, number })
  })
  const subtitle = `${plainText(context.params.surname)} · ${listed.length} ${inLocale(settings, 'naamdragers', 'name holders')}`
  const warnings = listed.length === 0 ? [inLocale(settings, 'Geen naamdragers gevonden.', 'No name holders found.')] : []
  return assembleReport(context, view, 'surnameGenealogy', inLocale(settings, 'Naamgenealogie', 'Surname genealogy'), subtitle, blocks, numbered, warnings)
}
