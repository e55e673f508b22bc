// The tree as four CSV files for spreadsheets, built in memory for the publish panel to
// write. The names of the files are fixed; nothing read from the tree goes into a path.
import { byListName } from '../lists/byListName'
import type { PublishResult } from '../publish/publishResult'
import { toCsv } from '../render/reportCsv'
import type { ReportSettings } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import type { ViewDb } from '../view/viewQueries'
import { treeTables } from './treeTables'

/** Spreadsheets take a file with a byte-order mark as UTF-8. */
const byteOrderMark = '\uFEFF'

export async function publishTables(db: ViewDb, settings: ReportSettings, now = new Date()): Promise<PublishResult> {
  const view = await reportViewOfAll(db, settings, now)
  const persons = [...view.persons.values()]
  const listed = byListName(persons.filter((person) => person.hidden !== 'omit'))
  return {
    files: treeTables(settings, listed).map((table) => ({ path: table.fileName, content: byteOrderMark + toCsv(table.head, table.rows) })),
    media: [],
    hidden: persons.filter((person) => person.hidden !== 'none').length,
  }
}
