// The words the register of a life story is written in, Dutch or English.
import type { DateLanguage } from '@/records/dates'

export type StoryLanguage = DateLanguage

export type RegisterWord =
  | 'parents'
  | 'partner'
  | 'childBirth'
  | 'father'
  | 'mother'
  | 'parent'
  | 'child'
  | 'partnerRole'
  | 'birth'
  | 'birthDate'
  | 'birthPlace'
  | 'death'
  | 'deathDate'
  | 'deathPlace'
  | 'parentsUnknown'

export const registerWords: Readonly<Record<StoryLanguage, Readonly<Record<RegisterWord, string>>>> = {
  nl: {
    parents: 'Ouders',
    partner: 'Partner',
    childBirth: 'Geboorte van een kind',
    father: 'vader',
    mother: 'moeder',
    parent: 'ouder',
    child: 'kind',
    partnerRole: 'partner',
    birth: 'geboorte',
    birthDate: 'geboortedatum',
    birthPlace: 'geboorteplaats',
    death: 'overlijden',
    deathDate: 'overlijdensdatum',
    deathPlace: 'plaats van overlijden',
    parentsUnknown: 'ouders',
  },
  en: {
    parents: 'Parents',
    partner: 'Partner',
    childBirth: 'Birth of a child',
    father: 'father',
    mother: 'mother',
    parent: 'parent',
    child: 'child',
    partnerRole: 'partner',
    birth: 'birth',
    birthDate: 'date of birth',
    birthPlace: 'place of birth',
    death: 'death',
    deathDate: 'date of death',
    deathPlace: 'place of death',
    parentsUnknown: 'parents',
  },
}

const participantRoleWords: Readonly<Record<string, Readonly<Record<StoryLanguage, string>>>> = {
  witness: { nl: 'getuige', en: 'witness' },
  godparent: { nl: 'peetouder', en: 'godparent' },
  declarant: { nl: 'aangever', en: 'declarant' },
  officiant: { nl: 'voltrekker', en: 'officiant' },
  informant: { nl: 'informant', en: 'informant' },
  bride_father: { nl: 'vader van de bruid', en: "bride's father" },
  bride_mother: { nl: 'moeder van de bruid', en: "bride's mother" },
  groom_father: { nl: 'vader van de bruidegom', en: "groom's father" },
  groom_mother: { nl: 'moeder van de bruidegom', en: "groom's mother" },
  other: { nl: 'betrokkene', en: 'other party' },
}

/** An empty role is a witness; a role of another kind is written as stored. */
export function participantRoleWord(role: string | null, language: StoryLanguage): string {
  const key = role?.trim() || 'witness'
  return Object.hasOwn(participantRoleWords, key) ? participantRoleWords[key][language] : key
}
