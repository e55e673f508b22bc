// When each person was created and last changed, and how often: changes of the person
// row itself, counted in the database over all branches.
import type { Row } from '@/tree/sql'
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { overviewPersonName } from './overviewRows'

interface ChangeGroup extends Row {
  row_id: string
  first: string
  last: string
  count: number
}

const changeGroups =
  "SELECT row_id, MIN(ts) AS first, MAX(ts) AS last, COUNT(*) AS count FROM changes WHERE table_name = 'persons' AND undone = 0 GROUP BY row_id ORDER BY last DESC"

export async function changesReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now, 'list')
  const groups = await context.db.query<ChangeGroup>(changeGroups)
  const rows = groups
    .filter((group) => view.persons.has(group.row_id))
    .map((group) => {
      const name = overviewPersonName(settings, view.persons.get(group.row_id))
      return name === null ? null : [name, group.first.slice(0, 10), group.last.slice(0, 10), String(group.count)]
    })
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Aangemaakt', 'Created'), inLocale(settings, 'Laatst gewijzigd', 'Last changed'), inLocale(settings, 'Wijzigingen', 'Changes')]
  return tableDocument(context, view, 'ovChanges', inLocale(settings, 'Creaties & mutaties', 'Creations & changes'), head, rows)
}
