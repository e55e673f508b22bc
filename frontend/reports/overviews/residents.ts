// Who lived at each address: every person fact that records one.
import type { Row, SqlValue } from '@/tree/sql'
import { tableDocument } from '../document/assembleReport'
import type { ReportDocument } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale } from '../settings/reportSettings'
import { reportViewOfAll } from '../view/personReportView'
import { plainText } from '../view/plainText'
import { collator, detailsVisible } from './overviewRows'

interface AddressRow extends Row {
  id: string
  owner_id: string
  address: SqlValue
}

export async function residentsReport(context: ReportContext): Promise<ReportDocument> {
  const { settings } = context
  const view = await reportViewOfAll(context.db, settings, context.now)
  const addressed = await context.db.query<AddressRow>("SELECT id, owner_id, address FROM facts WHERE owner_type = 'person' AND address IS NOT NULL AND address <> ''")
  const rows = addressed.flatMap((row) => {
    const person = view.persons.get(row.owner_id)
    // A person whose details show is never one left out, so it has its list name.
    if (!person || !detailsVisible(person)) return []
    const fact = person.facts.find((candidate) => candidate.id === row.id)
    return [{ key: plainText(row.address).toLowerCase(), cells: [plainText(row.address), fact?.place ?? '', person.listName, fact?.dateText ?? ''] }]
  })
  rows.sort((a, b) => collator.compare(a.key, b.key) || collator.compare(a.cells[2], b.cells[2]))
  const head = [inLocale(settings, 'Adres', 'Address'), inLocale(settings, 'Plaats', 'Place'), inLocale(settings, 'Bewoner', 'Resident'), inLocale(settings, 'Datum', 'Date')]
  return tableDocument(context, view, 'ovResidents', inLocale(settings, 'Bevolkingsregister per adres', 'Residents per address'), head, rows.map((row) => row.cells))
}
