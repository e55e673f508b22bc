// The fields of a fact as editors hand them over, and how they land in the columns.
// Only present arguments are written; `type` and the owner are set at creation only.
import { formatGenDate, genDateToColumns, type GenDate } from '@/records/dates'
import { optionalTextColumns } from '@/records/textFields'
import type { Row } from '@/tree/sql'

export interface FactInput {
  customType?: string | null
  date?: GenDate
  time?: string | null
  placeId?: string | null
  address?: string | null
  postalCode?: string | null
  institutionId?: string | null
  religionId?: string | null
  description?: string | null
  cause?: string | null
  ageText?: string | null
  certainty?: number
}

const textColumns = {
  customType: 'custom_type',
  time: 'time',
  address: 'address',
  postalCode: 'postal_code',
  description: 'description',
  cause: 'cause',
  ageText: 'age_text',
} as const

const referenceColumns = { placeId: 'place_id', institutionId: 'institution_id', religionId: 'religion_id' } as const

/** The columns an empty new fact starts from. */
export const emptyDateColumns: Row = { date_kind: 'none', date1: null, date2: null, date_text: null, sort_date: null }

/** An empty reference is no reference. */
export function referenceOrNull(value: string | null | undefined): string | null {
  return value ? value : null
}

export function factColumns(input: FactInput): Row {
  const row: Row = optionalTextColumns(input, textColumns)
  for (const [argument, column] of Object.entries(referenceColumns) as [keyof typeof referenceColumns, string][]) {
    if (input[argument] !== undefined) row[column] = referenceOrNull(input[argument])
  }
  if (input.date !== undefined) Object.assign(row, genDateToColumns(input.date))
  if (input.certainty !== undefined) row.certainty = input.certainty
  return row
}

/** ": " and the short Dutch date when a date is given, for change-log labels. */
export function dateSuffix(date: GenDate | undefined): string {
  return date && date.kind !== 'none' ? `: ${formatGenDate(date, 'nl', 'short')}` : ''
}

export function missingFact(id: string): Error {
  return new Error(`fact ${id} does not exist`)
}
