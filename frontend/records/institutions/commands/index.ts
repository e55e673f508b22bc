export { createInstitution, type CreateInstitutionArgs } from './createInstitution'
export { createReligion, type CreateReligionArgs } from './createReligion'
export { deleteInstitution } from './deleteInstitution'
export type { InstitutionFields } from './institutionFields'
export {
  addPersonReligion,
  removePersonReligion,
  updatePersonReligion,
  type AddPersonReligionArgs,
  type PersonReligionFields,
  type UpdatePersonReligionArgs,
} from './personReligions'
export { updateInstitution, type UpdateInstitutionArgs } from './updateInstitution'
