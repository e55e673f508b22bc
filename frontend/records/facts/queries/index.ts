export { getFacts, type FactView, type ParticipantView } from './getFacts'
export { getInvolvements, type Involvement } from './getInvolvements'
export { usedFactTypes, type UsedFactType } from './usedFactTypes'
