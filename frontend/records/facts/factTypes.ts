// The known fact types: GEDCOM tag, Dutch and English name, category, owner and
// the role a new participant gets. Tags outside the table are kept as they are.

import type { ParticipantRole } from './participantRoles'

export const FACT_CATEGORIES = ['vital', 'religious', 'civil', 'occupation', 'residence', 'other'] as const
export type FactCategory = (typeof FACT_CATEGORIES)[number]

export type FactOwner = 'person' | 'relationship'

export interface FactType {
  tag: string
  nl: string
  en: string
  category: FactCategory
  owner: FactOwner
  defaultRole: ParticipantRole
}

function row(
  tag: string,
  nl: string,
  en: string,
  category: FactCategory,
  owner: FactOwner,
  defaultRole: ParticipantRole,
): FactType {
  return Object.freeze({ tag, nl, en, category, owner, defaultRole })
}

export const FACT_TYPES: readonly FactType[] = Object.freeze([
  row('BIRT', 'Geboorte', 'Birth', 'vital', 'person', 'declarant'),
  row('CHR', 'Doop', 'Christening', 'religious', 'person', 'godparent'),
  row('BAPM', 'Doop', 'Baptism', 'religious', 'person', 'godparent'),
  row('DEAT', 'Overlijden', 'Death', 'vital', 'person', 'declarant'),
  row('BURI', 'Begraven', 'Burial', 'vital', 'person', 'witness'),
  row('CREM', 'Crematie', 'Cremation', 'vital', 'person', 'witness'),
  row('BARM', 'Bar mitswa', 'Bar mitzvah', 'religious', 'person', 'witness'),
  row('BASM', 'Bat mitswa', 'Bat mitzvah', 'religious', 'person', 'witness'),
  row('BLES', 'Zegening', 'Blessing', 'religious', 'person', 'witness'),
  row('CHRA', 'Volwassendoop', 'Adult christening', 'religious', 'person', 'godparent'),
  row('CONF', 'Belijdenis', 'Confirmation', 'religious', 'person', 'witness'),
  row('FCOM', 'Eerste communie', 'First communion', 'religious', 'person', 'witness'),
  row('ORDN', 'Wijding', 'Ordination', 'religious', 'person', 'witness'),
  row('ADOP', 'Adoptie', 'Adoption', 'civil', 'person', 'witness'),
  row('GRAD', 'Diploma', 'Graduation', 'other', 'person', 'witness'),
  row('EDUC', 'Opleiding', 'Education', 'other', 'person', 'witness'),
  row('OCCU', 'Beroep', 'Occupation', 'occupation', 'person', 'witness'),
  row('RESI', 'Adres', 'Address', 'residence', 'person', 'witness'),
  row('EMIG', 'Emigratie', 'Emigration', 'residence', 'person', 'witness'),
  row('IMMI', 'Immigratie', 'Immigration', 'residence', 'person', 'witness'),
  row('NATU', 'Naturalisatie', 'Naturalization', 'civil', 'person', 'witness'),
  row('CENS', 'Volkstelling', 'Census', 'residence', 'person', 'witness'),
  row('PROB', 'Verificatie testament', 'Probate', 'civil', 'person', 'witness'),
  row('WILL', 'Testament', 'Will', 'civil', 'person', 'witness'),
  row('RETI', 'Pensioen', 'Retirement', 'occupation', 'person', 'witness'),
  row('PROP', 'Bezit', 'Property', 'other', 'person', 'witness'),
  row('DSCR', 'Uiterlijk', 'Physical description', 'other', 'person', 'witness'),
  row('TITL', 'Titel', 'Title', 'other', 'person', 'witness'),
  row('NATI', 'Nationaliteit', 'Nationality', 'other', 'person', 'witness'),
  row('RELI', 'Religie', 'Religion', 'religious', 'person', 'witness'),
  row('EVEN', 'Gebeurtenis', 'Event', 'other', 'person', 'witness'),
  row('MARB', 'Ondertrouw', 'Marriage banns', 'civil', 'relationship', 'witness'),
  row('MARR', 'Huwelijk', 'Marriage', 'civil', 'relationship', 'witness'),
  row('MARC', 'Huwelijkscontract', 'Marriage contract', 'civil', 'relationship', 'witness'),
  row('MARL', 'Huwelijksvergunning', 'Marriage license', 'civil', 'relationship', 'witness'),
  row('MARS', 'Huwelijksakte', 'Marriage settlement', 'civil', 'relationship', 'witness'),
  row('ENGA', 'Verloving', 'Engagement', 'civil', 'relationship', 'witness'),
  row('DIV', 'Echtscheiding', 'Divorce', 'civil', 'relationship', 'witness'),
  row('DIVF', 'Scheidingsaanvraag', 'Divorce filed', 'civil', 'relationship', 'witness'),
  row('ANUL', 'Nietigverklaring', 'Annulment', 'civil', 'relationship', 'witness'),
])

const BY_TAG = new Map(FACT_TYPES.map((type) => [type.tag, type]))

/** The row of a tag, matched exactly (lower-case tags have none). */
export function factTypeByTag(tag: string): FactType | undefined {
  return BY_TAG.get(tag)
}

/** The role of a new participant; a tag outside the table gives `witness`. */
export function defaultRoleOf(tag: string): ParticipantRole {
  return factTypeByTag(tag)?.defaultRole ?? 'witness'
}
