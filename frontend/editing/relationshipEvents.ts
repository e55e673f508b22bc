// The events of a relationship as its form offers them, one row each, and what a change
// typed into a row does to the stored facts.
import type { GenDate } from '@/records/dates'

export interface RelationshipEventRow {
  key: 'banns' | 'marriage' | 'religious' | 'divorce' | 'annulment' | 'end'
  type: string
  customType: string | null
  /** Message key of the row's description field; null for rows without one. */
  descriptionKey: string | null
}

export const RELATIONSHIP_EVENT_ROWS: readonly RelationshipEventRow[] = Object.freeze([
  { key: 'banns', type: 'MARB', customType: null, descriptionKey: null },
  { key: 'marriage', type: 'MARR', customType: null, descriptionKey: null },
  { key: 'religious', type: 'MARR', customType: 'religious', descriptionKey: 'family.church' },
  { key: 'divorce', type: 'DIV', customType: null, descriptionKey: null },
  { key: 'annulment', type: 'ANUL', customType: null, descriptionKey: null },
  { key: 'end', type: 'EVEN', customType: 'relationship_end', descriptionKey: 'family.endReason' },
])

export const RELATIONSHIP_TYPES = ['marriage', 'registered_partnership', 'cohabitation', 'relationship', 'unknown'] as const

interface RowFact {
  type: string
  customType: string | null
  date: GenDate
  placeId: string | null
  description: string | null
}

/** The row a fact belongs to, if any. */
export function rowOfFact(fact: Pick<RowFact, 'type' | 'customType'>): RelationshipEventRow | undefined {
  return RELATIONSHIP_EVENT_ROWS.find((row) => row.type === fact.type && (fact.customType ?? null) === row.customType)
}

/** The first fact of the row, in the relationship's fact order; a MARR with another custom type fits no row. */
export function factOfRow<F extends RowFact>(facts: readonly F[], row: RelationshipEventRow): F | undefined {
  return facts.find((fact) => rowOfFact(fact) === row)
}

export type RowChange = { date: GenDate } | { placeId: string | null } | { description: string }

export type RowAction = { kind: 'create'; change: RowChange } | { kind: 'update'; change: RowChange } | { kind: 'delete' }

/**
 * A change to a row: the first value makes the fact; a change that leaves no date, place
 * or description removes it (with everything hanging on it); any other change updates it.
 */
export function rowAction(fact: RowFact | undefined, change: RowChange): RowAction {
  if (!fact) return { kind: 'create', change }
  const date = 'date' in change ? change.date : fact.date
  const placeId = 'placeId' in change ? change.placeId : fact.placeId
  const description = 'description' in change ? change.description : fact.description
  if (date.kind === 'none' && !placeId && !(description ?? '').trim()) return { kind: 'delete' }
  return { kind: 'update', change }
}
