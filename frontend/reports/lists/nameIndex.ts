// The alphabetical name index of the tree, one group per first letter.
import { overviewDocument } from '../document/assembleReport'
import { lifeYears } from '../document/personText'
import { heading, table, type ReportBlock, type ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { byListName } from './byListName'

export async function nameIndexReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const listed = byListName([...view.persons.values()].filter((person) => person.hidden !== 'omit' && person.hidden !== 'label'))
  const blocks: ReportBlock[] = []
  let key: string | null = null
  let rows: string[][] = []
  for (const person of listed) {
    const first = [...person.listName][0]?.toUpperCase() ?? ''
    if (first !== key) {
      if (key !== null) blocks.push(table([], rows))
      blocks.push(heading(2, first))
      key = first
      rows = []
    }
    rows.push([person.listName, lifeYears(person)])
  }
  if (key !== null) blocks.push(table([], rows))
  return overviewDocument(context, view, 'index', 'Index', blocks, `${listed.length} ${inLocale(settings, 'personen', 'persons')}`)
}
