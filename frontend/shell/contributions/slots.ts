// Slots: places where one feature shows pieces that others contribute (the card's tabs,
// the search's query forms, the proposal kinds). The host declares the slot's entry type
// by extending `SlotTypes`; contributors fill it by name, so neither imports the other.
import { ContributionError } from './orderedRegistry'

/** Slot name to the type of one entry; extended by the feature that hosts the slot. */
export interface SlotTypes {}

export type SlotName = keyof SlotTypes

const filled = new Map<string, Array<{ entry: unknown; from: string }>>()

export function fillSlot<Name extends SlotName>(name: Name, entries: readonly SlotTypes[Name][], from: string): void {
  const list = filled.get(name) ?? []
  for (const entry of entries) list.push({ entry, from })
  filled.set(name, list)
}

/** The entries of a slot in the order their rooms were composed. */
export function slotEntries<Name extends SlotName>(name: Name): SlotTypes[Name][] {
  return (filled.get(name) ?? []).map(({ entry }) => entry as SlotTypes[Name])
}

/** The entry of a slot that takes one at most: undefined while unfilled, refused when two rooms filled it. */
export function soleSlotEntry<Name extends SlotName>(name: Name): SlotTypes[Name] | undefined {
  const [first, second] = filled.get(name) ?? []
  if (second) throw new ContributionError(`${second.from} fills the slot "${name}", which takes one entry and ${first.from} already filled`)
  return first?.entry as SlotTypes[Name] | undefined
}

/** Empties a slot; for tests. */
export function clearSlot(name: SlotName): void {
  filled.delete(name)
}
