// The report catalogue in its order: the fourteen reports, then the sixteen overviews.
// The life story registers itself after them when its module loads.
import { ahnentafelReport } from '../ancestors/ahnentafel'
import { descentLineReport } from '../ancestors/descentLine'
import { parentLineReport } from '../ancestors/parentLine'
import { descendantGenealogy } from '../descendants/descendantGenealogy'
import { overviewDocument } from '../document/assembleReport'
import { paragraph } from '../document/reportDocument'
import { everyoneReport } from '../lists/everyone'
import { nameIndexReport } from '../lists/nameIndex'
import { overviewReports } from '../overviews/overviewCatalogue'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { familySheetReport } from '../sheets/familySheet'
import { personSheetReport } from '../sheets/personSheet'
import { surnameGenealogyReport } from '../surnames/surnameGenealogy'
import { surnameLineReport } from '../surnames/surnameLine'
import { registerReport, type ReportDefinition } from './reportRegistry'

/** The report window draws the decorative tree itself; this document only stands in for it. */
async function decorativeTreePlaceholder(context: ReportContext) {
  const { settings } = context
  const text = inLocale(settings, 'De sierboom is een tekening van de voorouders; het rapportvenster toont hem.', 'The decorative tree is a drawing of the ancestors; the report window shows it.')
  return overviewDocument(context, null, 'decorativeTree', inLocale(settings, 'Sierboom', 'Decorative tree'), [paragraph(text)])
}

const reports: ReportDefinition[] = [
  { id: 'personSheet', label: 'Persoonskaart', labelEn: 'Person sheet', needsPerson: true, params: [], build: personSheetReport },
  { id: 'familySheet', label: 'Gezinsblad', labelEn: 'Family sheet', needsPerson: true, params: ['relationship'], build: familySheetReport },
  { id: 'ahnentafel', label: 'Kwartierstaat', labelEn: 'Ahnentafel', needsPerson: true, params: ['generations'], build: ahnentafelReport },
  { id: 'decorativeTree', label: 'Sierboom', labelEn: 'Decorative tree', needsPerson: true, params: [], build: decorativeTreePlaceholder },
  { id: 'pedigreeLine', label: 'Stamreeks', labelEn: 'Patrilineal line', needsPerson: true, params: [], build: (context) => parentLineReport(context, 0) },
  { id: 'matrilineal', label: 'Matrilineaire reeks', labelEn: 'Matrilineal line', needsPerson: true, params: [], build: (context) => parentLineReport(context, 1) },
  { id: 'descendants', label: 'Parenteel', labelEn: 'Descendants', needsPerson: true, params: ['generations'], build: (context) => descendantGenealogy(context, 'all') },
  { id: 'genealogy', label: 'Genealogie (mannelijke lijn)', labelEn: 'Genealogy (male line)', needsPerson: true, params: ['generations'], build: (context) => descendantGenealogy(context, 'male') },
  { id: 'femaleLine', label: 'Nageslacht vrouwelijke lijn', labelEn: 'Descendants (female line)', needsPerson: true, params: ['generations'], build: (context) => descendantGenealogy(context, 'female') },
  { id: 'descentLine', label: 'Afstammingsreeks', labelEn: 'Line of descent', needsPerson: true, params: ['ancestor'], build: descentLineReport },
  { id: 'surnameGenealogy', label: 'Naamgenealogie', labelEn: 'Surname genealogy', needsPerson: false, params: ['surname'], build: surnameGenealogyReport },
  { id: 'surnameLine', label: 'Naamreeks', labelEn: 'Name list', needsPerson: false, params: ['surname'], build: surnameLineReport },
  { id: 'everyone', label: 'Iedereen', labelEn: 'Everyone', needsPerson: false, params: [], build: everyoneReport },
  { id: 'index', label: 'Index', labelEn: 'Index', needsPerson: false, params: [], build: nameIndexReport },
]

for (const definition of [...reports, ...overviewReports]) registerReport(definition)
