// The person list's date keys: one row per person in `person_date_keys` with the date of
// the first fact of each vital group, so that the list in date order is read from an
// index rather than by finding each person's first fact.
import { VITAL_TYPES } from '@/records/facts/vitalTypes'
import { firstVitalFact, vitalKeyColumn } from '@/records/persons/queries/personListSource'
import type { TouchedRow } from '@/tree/derivedRows'
import type { Statement } from '@/tree/sql'
import { remadeKeyRows } from './keyRows'

const columns = VITAL_TYPES.map(({ kind }) => vitalKeyColumn[kind]).join(', ')
// The date is read where the person's facts are walked, not looked up again by the fact's id.
const dates = VITAL_TYPES.map(({ kind }) => `(${firstVitalFact(kind, 'p.id', 'sort_date')})`).join(', ')

const keysOf = (condition: string) => `INSERT INTO person_date_keys (person_id, ${columns}) SELECT p.id, ${dates} FROM persons p${condition}`

/** The owners of the persons' facts among the rows. */
export function factOwnersOfRows(rows: readonly TouchedRow[]): string[] {
  return rows.flatMap(({ table, row }) => (table === 'facts' && row.owner_type === 'person' && row.owner_id != null ? [String(row.owner_id)] : []))
}

/** Makes the date keys of these persons anew; a person that no longer exists loses its row. */
export function personDateKeyStatements(personIds: readonly string[]): Statement[] {
  return remadeKeyRows('person_date_keys', keysOf, personIds)
}

/** Empties the date keys and makes them anew for every person. */
export function personDateKeyRebuildStatements(): Statement[] {
  return [{ sql: 'DELETE FROM person_date_keys' }, { sql: keysOf('') }]
}
