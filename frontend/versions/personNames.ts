// The names of the persons that the history, the diff and the branch merge show beside
// changes. The persons' records answer them through this slot, as they build on versions.
import { soleSlotEntry } from '@/shell/contributions/slots'
import type { TreeDb } from '@/tree/TreeDb'

/** Display names by person id; ids of no person are absent. */
export type PersonNamesLookup = (db: Pick<TreeDb, 'query'>, ids: readonly string[]) => Promise<Map<string, string>>

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    'versions.personNames': PersonNamesLookup
  }
}

export function lookUpPersonNames(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Map<string, string>> {
  const lookup = soleSlotEntry('versions.personNames')
  if (!lookup) throw new Error('no room answers the names of persons')
  return lookup(db, ids)
}
