// The person list's stored keys: one row per person in `person_list_keys` with the
// sort key of the list name and the words a filter searches, so that the list in
// name order and under a filter is read from one small table; with them the date and
// order keys.
// The rows are derived data: the engine refreshes them in the batch that changes
// persons or names, and the date keys also for the owners of the facts it writes.
import { listNameJoin } from '@/records/persons/queries/personListSource'
import { personDateKeyRebuildStatements, personDateKeyStatements } from './dateKeys'
import { remadeKeyRows } from './keyRows'
import { personOrderKeyRebuildStatements } from './orderKeys'
import type { TouchedRow } from '@/tree/derivedRows'
import type { Statement } from '@/tree/sql'

// A filter's words never hold white space, so a word found in these lines lies
// inside one of the four parts, just as if each part were searched on its own.
const words = "COALESCE(n.given, '') || char(10) || COALESCE(n.surname, '') || char(10) || COALESCE(n.nickname, '') || char(10) || COALESCE(n.prefix, '')"

const keysOf = (condition: string) =>
  'INSERT INTO person_list_keys (person_id, name_key, given_key, words) ' +
  `SELECT p.id, COALESCE(n.sort_as, n.surname), n.given, ${words} FROM persons p ${listNameJoin}${condition}`

/** The persons whose list name the rows can have changed. */
export function personsOfRows(rows: readonly TouchedRow[]): string[] {
  const persons: string[] = []
  for (const { table, row } of rows) {
    const id = table === 'persons' ? row.id : table === 'names' ? row.person_id : null
    if (id !== null && id !== undefined) persons.push(String(id))
  }
  return persons
}

/** Makes the keys of these persons anew; a person that no longer exists loses its rows. */
export function personListKeyStatements(personIds: readonly string[]): Statement[] {
  return [...personDateKeyStatements(personIds), ...nameKeyStatements(personIds)]
}

const nameKeyStatements = (personIds: readonly string[]) => remadeKeyRows('person_list_keys', keysOf, personIds)

/** Empties the keys and makes them anew for every person. */
export function personListKeyRebuildStatements(): Statement[] {
  return [...personDateKeyRebuildStatements(), ...personOrderKeyRebuildStatements(), { sql: 'DELETE FROM person_list_keys' }, { sql: keysOf('') }]
}
