export { getFamily, MARRIAGE_TAGS, type FamilyChild, type FamilyFact, type FamilyParent, type FamilyPartner, type FamilySibling, type FamilyView } from './getFamily'
