// The sixteen overviews in their catalogue order: whole-tree lists without a subject or parameters.
import type { ReportDefinition } from '../catalogue/reportRegistry'
import { changesReport } from './changes'
import { incompleteDatesReport, missingSourcesReport } from './factChecks'
import { allFactsReport, notesReport, witnessesReport } from './factLists'
import { agesReport, isolatedReport, noPartnerReport } from './personLists'
import { privacyReport } from './privacy'
import { relationshipsReport } from './relationships'
import { residentsReport } from './residents'
import { nameCloudReport, surnamesByCountReport, surnamesReport } from './surnames'
import { todosReport } from './todos'

const overviews: [id: string, label: string, labelEn: string, build: ReportDefinition['build']][] = [
  ['ovSurnames', 'Familienamen (alfabet)', 'Surnames (alphabetical)', surnamesReport],
  ['ovSurnamesByCount', 'Familienamen (aantal)', 'Surnames (by count)', surnamesByCountReport],
  ['ovNameCloud', 'Namenwolk', 'Name cloud', nameCloudReport],
  ['ovAllFacts', 'Alle feiten', 'All facts', allFactsReport],
  ['ovNotes', 'Notities', 'Notes', notesReport],
  ['ovWitnesses', 'Getuigen', 'Witnesses', witnessesReport],
  ['ovRelationships', 'Relaties met duur', 'Relationships with duration', relationshipsReport],
  ['ovAges', 'Leeftijden', 'Ages', agesReport],
  ['ovResidents', 'Bevolkingsregister per adres', 'Residents per address', residentsReport],
  ['ovPrivacy', 'Privacy-overzicht', 'Privacy overview', privacyReport],
  ['ovChanges', 'Creaties & mutaties', 'Creations & changes', changesReport],
  ['ovTodos', 'Uit te zoeken', 'To research', todosReport],
  ['ovIncompleteDates', 'Onvolledige datums', 'Incomplete dates', incompleteDatesReport],
  ['ovMissingSources', 'Ontbrekende bronnen', 'Missing sources', missingSourcesReport],
  ['ovNoPartner', 'Personen zonder partner', 'Persons without a partner', noPartnerReport],
  ['ovIsolated', 'Losse personen', 'Isolated persons', isolatedReport],
]

export const overviewReports: ReportDefinition[] = overviews.map(([id, label, labelEn, build]) => ({ id, label, labelEn, needsPerson: false, params: [], build }))
