// The person list's stored key tables hold one row per person, made anew from the
// records whenever what they derive from may have changed.
import { chunked, placeholderList } from '@/tree/idChunks'
import type { Statement } from '@/tree/sql'

/**
 * Makes the rows of `table` anew for these persons, `insertFor` giving the INSERT of the
 * rows for a condition on `p.id`; a person that no longer exists loses its row.
 */
export function remadeKeyRows(table: string, insertFor: (condition: string) => string, personIds: readonly string[]): Statement[] {
  return chunked([...new Set(personIds)]).flatMap((part) => {
    const list = `IN (${placeholderList(part.length)})`
    return [
      { sql: `DELETE FROM ${table} WHERE person_id ${list}`, params: part },
      { sql: insertFor(` WHERE p.id ${list}`), params: part },
    ]
  })
}
