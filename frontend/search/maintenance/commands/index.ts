export { deleteUnused, type DeleteUnusedArgs } from './deleteUnused'
export { replaceInField } from './replaceInField'
