// GEDCOM X types and their GEDCOM tags.

export const PERSON_FACT_TAGS: Readonly<Record<string, string>> = {
  Birth: 'BIRT', Christening: 'CHR', Baptism: 'BAPM', AdultChristening: 'CHRA', Death: 'DEAT', Burial: 'BURI',
  Cremation: 'CREM', Occupation: 'OCCU', Residence: 'RESI', Emigration: 'EMIG', Immigration: 'IMMI',
  Naturalization: 'NATU', Census: 'CENS', Probate: 'PROB', Will: 'WILL', Retirement: 'RETI', Education: 'EDUC',
  Graduation: 'GRAD', Confirmation: 'CONF', FirstCommunion: 'FCOM', Ordination: 'ORDN', Adoption: 'ADOP',
  BarMitzvah: 'BARM', BatMitzvah: 'BASM', Blessing: 'BLES', MilitaryService: 'MILI', Nationality: 'NATI',
  Religion: 'RELI', Caste: 'CAST', NumberOfChildren: 'NCHI', Property: 'PROP', PhysicalDescription: 'DSCR',
  NationalId: 'IDNO',
}

export const COUPLE_FACT_TAGS: Readonly<Record<string, string>> = {
  Marriage: 'MARR', MarriageBanns: 'MARB', MarriageLicense: 'MARL', MarriageContract: 'MARC',
  MarriageSettlement: 'MARS', Engagement: 'ENGA', Divorce: 'DIV', DivorceFiling: 'DIVF', Annulment: 'ANUL',
  Residence: 'RESI', Census: 'CENS',
}

export const EVENT_ROLES: Readonly<Record<string, string>> = { Witness: 'WITN', Official: 'OFFICIATOR' }

export const NAME_TYPES: Readonly<Record<string, string>> = {
  BirthName: 'birth',
  MarriedName: 'married',
  AlsoKnownAs: 'aka',
  ReligiousName: 'religious',
}

export const NAME_PART_TYPES = ['Given', 'Surname', 'Prefix', 'Suffix'] as const
