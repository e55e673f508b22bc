export { expandVariants } from './expandVariants'
export { exportThesaurus, listThesaurus, type ThesaurusGroup } from './listThesaurus'
