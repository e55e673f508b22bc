export { groupMemberIds } from './groupMemberIds'
export { listGroupNames, listGroups, type GroupView } from './listGroups'
