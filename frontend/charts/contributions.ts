// What the charts add for the other rooms: the reference person's kin, which the person
// card and the person list show.
import { defineContributions } from '@/shell/contributions/contributions'
import { useKinshipStore } from './stores/kinship'

export default defineContributions({
  slots: { 'editing.kinship': [useKinshipStore] },
})
