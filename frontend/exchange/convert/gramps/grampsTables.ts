// Gramps types and their GEDCOM counterparts (keys in lower case).

import { ownValue } from '@/shell/lib/ownValue'

export const PERSON_EVENT_TAGS: Readonly<Record<string, string>> = {
  birth: 'BIRT', death: 'DEAT', baptism: 'BAPM', christening: 'CHR', 'adult christening': 'CHRA', burial: 'BURI',
  cremation: 'CREM', occupation: 'OCCU', residence: 'RESI', emigration: 'EMIG', immigration: 'IMMI',
  naturalization: 'NATU', census: 'CENS', probate: 'PROB', will: 'WILL', retirement: 'RETI', education: 'EDUC',
  graduation: 'GRAD', confirmation: 'CONF', 'first communion': 'FCOM', ordination: 'ORDN', adopted: 'ADOP',
  'bar mitzvah': 'BARM', 'bas mitzvah': 'BASM', blessing: 'BLES', property: 'PROP', 'military service': 'MILI',
  'nobility title': 'TITL', religion: 'RELI',
}

export const FAMILY_EVENT_TAGS: Readonly<Record<string, string>> = {
  marriage: 'MARR', 'marriage banns': 'MARB', 'marriage license': 'MARL', 'marriage contract': 'MARC',
  'marriage settlement': 'MARS', engagement: 'ENGA', divorce: 'DIV', 'divorce filing': 'DIVF', annulment: 'ANUL',
  census: 'CENS', residence: 'RESI',
}

export const PERSON_ATTRIBUTE_TAGS: Readonly<Record<string, string>> = {
  caste: 'CAST', description: 'DSCR', 'identification number': 'IDNO', 'national origin': 'NATI',
  'number of children': 'NCHI', 'social security number': 'SSN', 'nobility title': 'TITL', occupation: 'OCCU',
}

export const EVENT_ROLES: Readonly<Record<string, string>> = {
  witness: 'WITN', clergy: 'CLERGY', celebrant: 'OFFICIATOR', godparent: 'GODP', godfather: 'GODP', godmother: 'GODP',
}

export const NAME_TYPES: Readonly<Record<string, string>> = {
  'birth name': 'birth',
  'married name': 'married',
  'also known as': 'aka',
}

/** The marriage kind of a family relation type; null for married (no kind written). */
export const FAMILY_KINDS: Readonly<Record<string, string | null>> = {
  married: null,
  unmarried: 'none',
  'civil union': 'partners',
}

export function lookup<T>(table: Readonly<Record<string, T>>, key: string): T | undefined {
  return ownValue(table, key.toLowerCase())
}
