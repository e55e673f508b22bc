// The person list's order keys that no column of a person holds: the name of the birth
// place and the number of children, one row per person in `person_order_keys`, so that
// the list in those orders is read from an index rather than by finding each person's
// birth and counting its children.
import { childCount, firstVitalFact } from '@/records/persons/queries/personListSource'
import type { TouchedRow } from '@/tree/derivedRows'
import { chunked, placeholderList } from '@/tree/idChunks'
import type { Statement } from '@/tree/sql'
import { factOwnersOfRows } from './dateKeys'
import { remadeKeyRows } from './keyRows'

const birthPlace = `SELECT bp.name FROM places bp WHERE bp.id = (${firstVitalFact('birth', 'p.id', 'place_id')})`

/** The INSERT of the keys of the persons `condition` (on `p.id`) picks. */
export const orderKeysOf = (condition: string) =>
  `INSERT INTO person_order_keys (person_id, birth_place, child_count) SELECT p.id, (${birthPlace}), (${childCount}) FROM persons p${condition}`

/** The persons whose order keys the rows can have changed, but for those a place names. */
export function orderKeyPersonsOfRows(rows: readonly TouchedRow[]): string[] {
  const persons = factOwnersOfRows(rows)
  for (const { table, row } of rows) {
    const id = table === 'persons' ? row.id : table === 'parent_child' ? row.parent_id : null
    if (id !== null && id !== undefined) persons.push(String(id))
  }
  return persons
}

const placesOfRows = (rows: readonly TouchedRow[]) => [...new Set(rows.flatMap(({ table, row }) => (table === 'places' && row.id != null ? [String(row.id)] : [])))]

// A renamed place moves everyone born there; they are found by the facts that name it.
function placeStatements(placeIds: readonly string[]): Statement[] {
  return chunked(placeIds).flatMap((part) => {
    const born = `IN (SELECT f.owner_id FROM facts f WHERE f.owner_type = 'person' AND f.place_id IN (${placeholderList(part.length)}))`
    return [
      { sql: `DELETE FROM person_order_keys WHERE person_id ${born}`, params: part },
      { sql: orderKeysOf(` WHERE p.id ${born}`), params: part },
    ]
  })
}

/** Makes the order keys anew for the persons the rows concern; a person that no longer exists loses its row. */
export function personOrderKeyStatements(rows: readonly TouchedRow[]): Statement[] {
  return [...remadeKeyRows('person_order_keys', orderKeysOf, orderKeyPersonsOfRows(rows)), ...placeStatements(placesOfRows(rows))]
}

/** Empties the order keys and makes them anew for every person. */
export function personOrderKeyRebuildStatements(): Statement[] {
  return [{ sql: 'DELETE FROM person_order_keys' }, { sql: orderKeysOf('') }]
}
