// The four vital groups and the fact types that belong to each, first tag first.

export type VitalKind = 'birth' | 'baptism' | 'death' | 'burial'

export interface VitalType {
  kind: VitalKind
  tags: readonly string[]
  /** The group's name in change-log texts; the baptism group reads "Religie". */
  label: string
}

export const VITAL_TYPES: readonly VitalType[] = Object.freeze([
  { kind: 'birth', tags: ['BIRT'], label: 'Geboorte' },
  { kind: 'baptism', tags: ['BAPM', 'CHR', 'CHRA', 'BLES', 'BARM', 'BASM', 'FCOM', 'CONF'], label: 'Religie' },
  { kind: 'death', tags: ['DEAT'], label: 'Overlijden' },
  { kind: 'burial', tags: ['BURI', 'CREM'], label: 'Begraven' },
])

/** The first group, in group order, that holds the tag, or null. */
export function vitalKindOfTag(tag: string): VitalKind | null {
  return VITAL_TYPES.find((group) => group.tags.includes(tag))?.kind ?? null
}

/** The group of a kind; undefined for a kind outside the four, which callers refuse. */
export function vitalTypeOf(kind: string): VitalType | undefined {
  return VITAL_TYPES.find((group) => group.kind === kind)
}
