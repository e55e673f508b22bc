// The date columns of tree tables: `date_kind`, `date1`, `date2`, `date_text`, `sort_date`.

import { isSingleDateKind, makePeriod, NO_DATE, type DatePart, type GenDate } from './genDate'
import { sortDate } from './dateArithmetic'

export interface DateColumns {
  date_kind: string
  date1: string | null
  date2: string | null
  date_text: string | null
  sort_date: number | null
}

export type DateColumnsRow = Partial<Record<'date_kind' | 'date1' | 'date2' | 'date_text', string | null>>

/** Four-digit year, then month and day with two digits each: 0850, 1850-03, 1850-03-12. */
export function datePartToText(part: DatePart): string {
  let text = String(part.year).padStart(4, '0')
  if (part.month !== undefined) text += '-' + String(part.month).padStart(2, '0')
  if (part.day !== undefined) text += '-' + String(part.day).padStart(2, '0')
  return text
}

/** Stored parts are trusted; nothing here checks validity. */
export function datePartFromText(text: string): DatePart {
  const [year, month, day] = text.split('-')
  const part: DatePart = { year: Number(year) }
  if (month) part.month = Number(month)
  if (day) part.day = Number(day)
  return part
}

export function genDateToColumns(date: GenDate): DateColumns {
  const columns: DateColumns = {
    date_kind: date.kind,
    date1: null,
    date2: null,
    date_text: null,
    sort_date: sortDate(date),
  }
  switch (date.kind) {
    case 'none':
      break
    case 'text':
      columns.date_text = date.text
      break
    case 'between':
    case 'period':
      columns.date1 = date.from ? datePartToText(date.from) : null
      columns.date2 = date.to ? datePartToText(date.to) : null
      break
    default:
      columns.date1 = datePartToText(date.date)
  }
  return columns
}

function storedPart(text: string | null | undefined): DatePart | undefined {
  return text ? datePartFromText(text) : undefined
}

/** Never fails: an incomplete row or an unknown kind reads as no date. */
export function genDateFromColumns(row: DateColumnsRow): GenDate {
  const kind = row.date_kind ?? 'none'
  if (kind === 'text') return { kind: 'text', text: row.date_text ?? '' }
  const date1 = storedPart(row.date1)
  const date2 = storedPart(row.date2)
  if (kind === 'period') return makePeriod(date1, date2)
  if (!date1) return NO_DATE
  if (kind === 'between') return date2 ? { kind, from: date1, to: date2 } : NO_DATE
  return isSingleDateKind(kind) ? { kind, date: date1 } : NO_DATE
}
