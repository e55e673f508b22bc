import { dateAnchor, NO_DATE, type DateKind, type GenDate } from './genDate'
import { formatGenDate } from './formatDate'

/** Gives the date another kind around its anchor; what lies beyond the anchor is dropped. */
export function convertGenDateKind(date: GenDate, kind: DateKind): GenDate {
  if (date.kind === kind) return date
  if (kind === 'none') return NO_DATE
  const anchor = dateAnchor(date)
  if (!anchor) return date
  switch (kind) {
    case 'text':
      return { kind: 'text', text: formatGenDate(date) }
    case 'between':
      return { kind: 'between', from: anchor, to: anchor }
    case 'period':
      return { kind: 'period', from: anchor }
    default:
      return { kind, date: anchor }
  }
}
