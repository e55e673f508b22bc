// The surnames of the tree with their counts, and the cloud of surnames and given names.
import { overviewDocument, tableDocument } from '../document/assembleReport'
import { heading, type CloudBlock, type ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ReportView } from '../view/reportPerson'
import { collator, surnameCounts } from './overviewRows'

type Counted = [text: string, count: number]

const byText = (a: Counted, b: Counted) => collator.compare(a[0], b[0])
/** Stable: equal counts keep the order they come in. */
const byCountDescending = (a: Counted, b: Counted) => b[1] - a[1]

async function surnamesTable(context: ReportContext, id: string, order: (a: Counted, b: Counted) => number): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const rows = [...surnameCounts(view)].sort(order).map(([surname, count]) => [surname, String(count)])
  const head = [inLocale(settings, 'Familienaam', 'Surname'), inLocale(settings, 'Aantal', 'Count')]
  return tableDocument(context, view, id, inLocale(settings, 'Familienamen', 'Surnames'), head, rows)
}

export const surnamesReport = (context: ReportContext) => surnamesTable(context, 'ovSurnames', byText)

export const surnamesByCountReport = (context: ReportContext) => surnamesTable(context, 'ovSurnamesByCount', (a, b) => byCountDescending(a, b) || byText(a, b))

/** How many words each cloud shows at most. */
export const cloudSize = 80

function givenNameCounts(view: ReportView): Map<string, number> {
  const counts = new Map<string, number>()
  for (const person of view.persons.values()) {
    if (person.hidden === 'omit') continue
    const first = person.given.trim().split(/\s+/)[0]
    if (first) counts.set(first, (counts.get(first) ?? 0) + 1)
  }
  return counts
}

/** The most frequent words (first met first among equal counts), alphabetically. */
function cloudOf(counts: Map<string, number>): CloudBlock {
  const kept = [...counts].sort(byCountDescending).slice(0, cloudSize).sort(byText)
  return { kind: 'cloud', items: kept.map(([text, weight]) => ({ text, weight })) }
}

export async function nameCloudReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const blocks = [
    heading(2, inLocale(settings, 'Familienamen', 'Surnames')),
    cloudOf(surnameCounts(view)),
    heading(2, inLocale(settings, 'Voornamen', 'Given names')),
    cloudOf(givenNameCounts(view)),
  ]
  return overviewDocument(context, view, 'ovNameCloud', inLocale(settings, 'Namenwolk', 'Name cloud'), blocks)
}
