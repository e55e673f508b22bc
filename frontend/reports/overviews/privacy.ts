// Every person's privacy state and why: listed whatever the report's privacy settings,
// since it is the overview of what they protect.
import type { Row, SqlValue } from '@/tree/sql'
import { overviewDocument } from '../document/assembleReport'
import { table, type ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale, type ReportSettings } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { personsByListName } from './overviewRows'

interface StoredPrivacy extends Row {
  id: string
  privacy: SqlValue
  living: SqlValue
}

function reasonOf(settings: ReportSettings, stored: StoredPrivacy | undefined): string {
  if (stored?.privacy === 'private' || stored?.privacy === 'public') return inLocale(settings, 'ingesteld bij persoon', 'set on the person')
  if (stored?.living === 1) return inLocale(settings, 'levend (aangevinkt)', 'living (ticked)')
  return inLocale(settings, 'volgens de regels', 'by the rules')
}

export async function privacyReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  // The filter on and every protected person named, with the settings' own thresholds.
  const filtered: ReportSettings = { ...settings, privacy: { ...settings.privacy, enabled: true, display: 'name' } }
  const view = await reportViewOfAll(context.db, filtered, context.now, 'list')
  const stored = new Map((await context.db.query<StoredPrivacy>('SELECT id, privacy, living FROM persons')).map((row) => [row.id, row]))
  const privateText = inLocale(settings, 'Privé', 'Private')
  const rows = personsByListName(view).map((person) => [person.listName, person.hidden === 'none' ? inLocale(settings, 'Zichtbaar', 'Visible') : privateText, reasonOf(settings, stored.get(person.id))])
  const protectedCount = rows.filter((row) => row[1] === privateText).length
  const head = [inLocale(settings, 'Naam', 'Name'), inLocale(settings, 'Status', 'Status'), inLocale(settings, 'Reden', 'Reason')]
  return overviewDocument(context, null, 'ovPrivacy', inLocale(settings, 'Privacy-overzicht', 'Privacy overview'), [table(head, rows)], `${protectedCount} / ${rows.length}`)
}
