import { optionalTextColumns, requiredText } from '@/records/textFields'
import type { Row } from '@/tree/sql'

export interface InstitutionFields {
  name?: string
  kind?: string
  denomination?: string | null
  placeId?: string | null
  fromYear?: number | null
  toYear?: number | null
  note?: string | null
}

/** The columns of the present fields; a present name must not be blank, an empty place is none. */
export function institutionColumns(fields: InstitutionFields): Row {
  const row = optionalTextColumns(fields, { denomination: 'denomination', note: 'note' })
  if (fields.name !== undefined) row.name = requiredText(fields.name, 'institution name must not be empty')
  if (fields.kind !== undefined) row.kind = fields.kind
  if (fields.placeId !== undefined) row.place_id = fields.placeId || null
  if (fields.fromYear !== undefined) row.from_year = fields.fromYear
  if (fields.toYear !== undefined) row.to_year = fields.toYear
  return row
}
