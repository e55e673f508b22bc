export { getPersonReligions, type PersonReligionView } from './getPersonReligions'
export { listInstitutions, type InstitutionView } from './listInstitutions'
export { listReligions, type ReligionView } from './listReligions'
