export { addLink, type AddLinkArgs } from './addLink'
export { refreshLink, type RefreshLinkArgs } from './refreshLink'
export { removeLink } from './removeLink'
