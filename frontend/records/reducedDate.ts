// Citations and media keep a date reduced to its kind and first date part: a single
// date whole, of a range only its start, of a free text only the kind.
import { genDateFromColumns, genDateToColumns, type GenDate } from '@/records/dates'

export interface ReducedDateColumns {
  date_kind: string
  date1: string | null
}

export function reducedDateColumns(date: GenDate): ReducedDateColumns {
  const { date_kind, date1 } = genDateToColumns(date)
  return { date_kind, date1 }
}

/** A missing kind reads as no date; a range whose end was dropped reads as no date. */
export function reducedDateFrom(row: { date_kind?: unknown; date1?: unknown }): GenDate {
  return genDateFromColumns({
    date_kind: typeof row.date_kind === 'string' ? row.date_kind : 'none',
    date1: typeof row.date1 === 'string' ? row.date1 : null,
  })
}
