/** The roles in which persons take part in a fact, in the order the interface lists them. */
export const PARTICIPANT_ROLES = [
  'witness',
  'godparent',
  'declarant',
  'officiant',
  'informant',
  'bride_father',
  'bride_mother',
  'groom_father',
  'groom_mother',
  'other',
] as const

export type ParticipantRole = (typeof PARTICIPANT_ROLES)[number]
