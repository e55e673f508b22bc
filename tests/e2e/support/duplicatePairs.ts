// Pairs of persons the duplicate finder will list: same name, born the same day.
import { person, type Statement } from './treeData'

const stamp = '2026-01-01T00:00:00Z'

/** Persons `<prefix>1` and `<prefix>2`, both named `given surname` and born on 1 March 1850. */
export function bornTwins(prefix: string, given: string, surname: string): Statement[] {
  const born = (owner: string): Statement => [
    "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', '1850-03-01', ?, ?)",
    [`b${owner}`, owner, stamp, stamp],
  ]
  return [...person(`${prefix}1`, given, surname), ...person(`${prefix}2`, given, surname), born(`${prefix}1`), born(`${prefix}2`)]
}
