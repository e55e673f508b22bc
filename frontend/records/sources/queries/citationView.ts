import type { GenDate } from '@/records/dates'
import { reducedDateFrom } from '@/records/reducedDate'
import type { Row } from '@/tree/sql'

export interface CitationView {
  id: string
  sourceId: string
  sourceTitle: string
  targetType: string
  targetId: string
  page: string | null
  recordNo: string | null
  date: GenDate
  quality: number | null
  text: string | null
  url: string | null
}

/** The columns `citationViewOf` reads: every citation column as `c`, the source title as `source_title`. */
export const citationViewColumns =
  'c.id, c.source_id, s.title AS source_title, c.target_type, c.target_id, c.page, c.record_no, c.date_kind, c.date1, c.quality, c.text, c.url'

const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null)

export function citationViewOf(row: Row): CitationView {
  return {
    id: String(row.id),
    sourceId: String(row.source_id),
    sourceTitle: textOrNull(row.source_title) ?? '',
    targetType: String(row.target_type),
    targetId: String(row.target_id),
    page: textOrNull(row.page),
    recordNo: textOrNull(row.record_no),
    date: reducedDateFrom(row),
    quality: typeof row.quality === 'number' ? row.quality : null,
    text: textOrNull(row.text),
    url: textOrNull(row.url),
  }
}
