export { addVariant, type AddVariantArgs } from './addVariant'
export { importThesaurus } from './importThesaurus'
export { removeVariant } from './removeVariant'
export { removeVariantGroup, type RemoveVariantGroupArgs } from './removeVariantGroup'
