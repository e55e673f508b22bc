// What the engine keeps derived from the tree's rows, brought up to date inside the
// batch that changes them: the full-text index and the person list's keys.
import { personListKeyRebuildStatements, personListKeyStatements } from '@/records/persons/listKeys'
import { searchIndexRebuildStatements, searchIndexUpdateStatements, type TouchedRow } from '@/search/searchIndexStatements'
import type { Statement } from '@/tree/sql'

/** The persons whose list name the rows can have changed. */
export function personsOfRows(rows: readonly TouchedRow[]): string[] {
  const persons: string[] = []
  for (const { table, row } of rows) {
    const id = table === 'persons' ? row.id : table === 'names' ? row.person_id : null
    if (id !== null && id !== undefined) persons.push(String(id))
  }
  return persons
}

/** Refreshes what the rows can have changed; reads nothing itself. */
export function derivedUpdateStatements(rows: readonly TouchedRow[]): Statement[] {
  return [...searchIndexUpdateStatements(rows), ...personListKeyStatements(personsOfRows(rows))]
}

/** Makes everything derived anew from the whole tree. */
export function derivedRebuildStatements(): Statement[] {
  return [...searchIndexRebuildStatements(), ...personListKeyRebuildStatements()]
}
