// What a person merge compares and chooses: the user's choices, the vital group of a
// fact type, and when two names or two facts count as the same thing.
import type { Row, SqlValue } from '@/tree/sql'

export type Side = 'keep' | 'drop'

export type VitalGroup = 'birth' | 'baptism' | 'death' | 'burial'

export interface MergeChoices {
  sex?: Side
  living?: Side
  privacy?: Side
  primaryName?: Side
  vitals?: Partial<Record<VitalGroup, Side>>
}

const vitalGroups: Readonly<Record<string, VitalGroup>> = {
  BIRT: 'birth',
  CHR: 'baptism',
  BAPM: 'baptism',
  DEAT: 'death',
  BURI: 'burial',
  CREM: 'burial',
}

export function vitalGroupOf(type: SqlValue): VitalGroup | null {
  return typeof type === 'string' && Object.hasOwn(vitalGroups, type) ? vitalGroups[type] : null
}

const factColumns = ['type', 'custom_type', 'date_kind', 'date1', 'date2', 'date_text', 'place_id', 'description', 'address', 'cause', 'time'] as const

/** Facts that say the same thing; absent and null count as the same. */
export function sameFact(a: Row, b: Row): boolean {
  return factColumns.every((column) => (a[column] ?? null) === (b[column] ?? null))
}

const nameColumns = ['given', 'prefix', 'surname', 'suffix', 'nickname', 'patronymic', 'title'] as const

const lowered = (value: SqlValue | undefined) => (typeof value === 'string' ? value.toLowerCase() : '')

/** Names spelt the same but for letter case; an absent part counts as empty. */
export function sameName(a: Row, b: Row): boolean {
  return nameColumns.every((column) => lowered(a[column]) === lowered(b[column]))
}
