// The card's view of the reference person's kin. The charts' kinship store fills it by
// providing `referenceKinshipKey` on the application; until then the card knows only
// who the reference person is.
import { inject, type InjectionKey } from 'vue'
import { useTreeStore } from '@/tree/stores/tree'

export interface ReferenceKinship {
  readonly referenceId: string | null
  /** The person's Kekule numbers against the reference person, ascending; empty for none. */
  kekuleOf(personId: string): readonly number[]
  isDescendant(personId: string): boolean
}

export const referenceKinshipKey: InjectionKey<() => ReferenceKinship> = Symbol('referenceKinship')

function referenceOnly(): ReferenceKinship {
  const treeStore = useTreeStore()
  return {
    get referenceId() {
      return treeStore.referenceId
    },
    kekuleOf: () => [],
    isDescendant: () => false,
  }
}

/** Must be called in a component's setup. */
export function useReferenceKinship(): ReferenceKinship {
  return (inject(referenceKinshipKey, null) ?? referenceOnly)()
}
