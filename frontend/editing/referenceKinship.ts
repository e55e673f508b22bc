// The card's view of the reference person's kin, read from the charts' kinship store.
import { useKinshipStore } from '@/charts/stores/kinship'
import { useTreeStore } from '@/tree/stores/tree'

export interface ReferenceKinship {
  readonly referenceId: string | null
  /** The person's Kekule numbers against the reference person, ascending; empty for none. */
  kekuleOf(personId: string): readonly number[]
  isDescendant(personId: string): boolean
}

/** Must be called in a component's setup. */
export function useReferenceKinship(): ReferenceKinship {
  const treeStore = useTreeStore()
  const kinship = useKinshipStore()
  return {
    get referenceId() {
      return treeStore.referenceId
    },
    kekuleOf: (personId) => kinship.kekuleNumbersOf(personId),
    isDescendant: (personId) => kinship.isDescendant(personId),
  }
}
