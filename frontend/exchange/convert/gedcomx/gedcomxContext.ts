// What the record conversions of one GEDCOM X document share.

import type { CountedWarnings } from '../countedWarnings'
import type { GedcomxParts, GedcomxWarning } from './gedcomxParts'

export interface GedcomxContext {
  parts: GedcomxParts
  warnings: CountedWarnings<GedcomxWarning>
  /** The gender type name of every person, by id: also the set of known persons. */
  genders: Map<string, string>
  /** Couple relationship ids by the unordered pair of their persons. */
  couples: Map<string, string>
}

export const pairKey = (one: string, other: string) => (one < other ? `${one}\u0000${other}` : `${other}\u0000${one}`)
