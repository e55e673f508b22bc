// The reference person's kin as person editing shows it: the card's Kekule badge, the
// person list's Kekule column and its tints. The charts work it out and fill this slot;
// without them nobody counts as kin.
import { soleSlotEntry } from '@/shell/contributions/slots'
import { useTreeStore } from '@/tree/stores/tree'

export interface KinshipView {
  /** Whether the person list tints the reference person's ancestors and descendants. */
  readonly highlight: boolean
  setHighlight(on: boolean): Promise<void>
  /** The person's Kekule numbers as a text for the list's column; empty for none. */
  kekuleOf(personId: string): string
  /** The person's Kekule numbers against the reference person, ascending; empty for none. */
  kekuleNumbersOf(personId: string): readonly number[]
  isAncestor(personId: string): boolean
  isDescendant(personId: string): boolean
}

declare module '@/shell/contributions/slots' {
  interface SlotTypes {
    /** Called in a component's setup. */
    'editing.kinship': () => KinshipView
  }
}

const noKin: KinshipView = {
  highlight: false,
  setHighlight: async () => {},
  kekuleOf: () => '',
  kekuleNumbersOf: () => [],
  isAncestor: () => false,
  isDescendant: () => false,
}

/** Must be called in a component's setup. */
export function useKinship(): KinshipView {
  return soleSlotEntry('editing.kinship')?.() ?? noKin
}

export interface ReferenceKinship {
  readonly referenceId: string | null
  /** The person's Kekule numbers against the reference person, ascending; empty for none. */
  kekuleOf(personId: string): readonly number[]
  isDescendant(personId: string): boolean
}

/** Must be called in a component's setup. */
export function useReferenceKinship(): ReferenceKinship {
  const treeStore = useTreeStore()
  const kinship = useKinship()
  return {
    get referenceId() {
      return treeStore.referenceId
    },
    kekuleOf: (personId) => kinship.kekuleNumbersOf(personId),
    isDescendant: (personId) => kinship.isDescendant(personId),
  }
}
