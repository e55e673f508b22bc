import type { GenDate } from '@/records/dates'
import { reducedDateColumns } from '@/records/reducedDate'
import { optionalTextColumns } from '@/records/textFields'
import type { Row } from '@/tree/sql'

export interface CitationFields {
  page?: string | null
  recordNo?: string | null
  date?: GenDate
  /** 0 unreliable to 3 certain, or null when not graded. */
  quality?: number | null
  text?: string | null
  url?: string | null
}

const textColumns = { page: 'page', recordNo: 'record_no', text: 'text', url: 'url' } as const

export function citationColumns(fields: CitationFields): Row {
  const row = optionalTextColumns(fields, textColumns)
  if (fields.date !== undefined) Object.assign(row, reducedDateColumns(fields.date))
  if (fields.quality !== undefined) row.quality = fields.quality
  return row
}
