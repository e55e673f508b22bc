// A registry over a fixed order of ids that features fill: each id at most once, and only
// an id of the order. What the frame lists but no feature has filled stays visible.

export class ContributionError extends Error {
  override name = 'ContributionError'
}

export interface OrderedRegistry<Entry> {
  /** Fills an id; `from` names the contributing room in a refusal. */
  contribute(id: string, entry: Entry, from: string): void
  get(id: string): Entry | undefined
  has(id: string): boolean
  /** The filled entries in the order's sequence. */
  inOrder(): Array<[string, Entry]>
  /** The ids of the order that nothing has filled yet. */
  missing(): string[]
  /** Takes an id's entry away again; for tests that stand in for a feature. */
  withdraw(id: string): void
}

export function orderedRegistry<Entry>(name: string, order: readonly string[]): OrderedRegistry<Entry> {
  const known = new Set(order)
  const entries = new Map<string, { entry: Entry; from: string }>()
  return {
    contribute(id, entry, from) {
      if (!known.has(id)) throw new ContributionError(`${from} contributes "${id}", which is not one of the ${name}`)
      const earlier = entries.get(id)
      if (earlier) throw new ContributionError(`${from} contributes "${id}" to the ${name}, which ${earlier.from} already did`)
      entries.set(id, { entry, from })
    },
    get: (id) => entries.get(id)?.entry,
    has: (id) => entries.has(id),
    inOrder: () => order.flatMap((id) => {
      const found = entries.get(id)
      return found ? [[id, found.entry] as [string, Entry]] : []
    }),
    missing: () => order.filter((id) => !entries.has(id)),
    withdraw: (id) => void entries.delete(id),
  }
}
