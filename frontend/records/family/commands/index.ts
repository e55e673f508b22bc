export { addChild, type AddChildArgs, type AddChildResult } from './addChild'
export {
  createPersonAndLink,
  linkRoles,
  type CreatePersonAndLinkArgs,
  type CreatePersonAndLinkResult,
  type LinkRole,
  type NewPersonName,
} from './createPersonAndLink'
export { removeChild, type ChildFamilyArgs } from './removeChild'
export { reorderChildren, type ReorderChildrenArgs } from './reorderChildren'
