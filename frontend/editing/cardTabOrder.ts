// Which tabs the person card shows and in what order: the user's stored order, mended
// for tabs it lacks, minus the hidden ones; and the order after a tab is dragged.
import { cardTabIds, type CardTabId } from '@/shell/prefs/preferences'

/** The tabs in their natural order; a tab missing from a stored order returns at its place here. */
export const canonicalCardTabs: readonly CardTabId[] = ['person', 'religion', 'marriage', 'sources', 'media', 'notes', 'history', 'misc']

export const isCardTab = (id: string): id is CardTabId => (cardTabIds as readonly string[]).includes(id)

/** The stored order with unknown and repeated ids dropped and every missing tab put back after its canonical predecessor. */
export function cardTabOrder(stored: readonly string[]): CardTabId[] {
  const order: CardTabId[] = []
  for (const id of stored) if (isCardTab(id) && !order.includes(id)) order.push(id)
  canonicalCardTabs.forEach((id, index) => {
    if (order.includes(id)) return
    const before = canonicalCardTabs[index - 1]
    order.splice(before === undefined ? 0 : order.indexOf(before) + 1, 0, id)
  })
  return order
}

/** The order without the hidden tabs; the person tab always stays. */
export function visibleCardTabs(order: readonly CardTabId[], hidden: readonly string[]): CardTabId[] {
  return order.filter((id) => id === 'person' || !hidden.includes(id))
}

/**
 * The order after tab `dragged` is dropped on tab `target`: dragged to the right it lands
 * after the target, to the left before it. Null when nothing changes.
 */
export function droppedTabOrder(order: readonly CardTabId[], dragged: string | null, target: string): CardTabId[] | null {
  if (!dragged || dragged === target || !isCardTab(dragged) || !isCardTab(target)) return null
  const from = order.indexOf(dragged)
  const to = order.indexOf(target)
  if (from < 0 || to < 0) return null
  const next = order.filter((id) => id !== dragged)
  next.splice(next.indexOf(target) + (from < to ? 1 : 0), 0, dragged)
  return next
}

/** The rows of the settings list: the stored known tabs, then the missing ones in default order. */
export function settingsTabOrder(stored: readonly string[]): CardTabId[] {
  const known = stored.filter((id, index): id is CardTabId => isCardTab(id) && stored.indexOf(id) === index)
  return [...known, ...cardTabIds.filter((id) => !known.includes(id))]
}

/** The order after a tab swaps places with its neighbour; null at either end. */
export function swappedWithNeighbour(order: readonly CardTabId[], id: CardTabId, by: 1 | -1): CardTabId[] | null {
  const from = order.indexOf(id)
  const to = from + by
  if (from < 0 || to < 0 || to >= order.length) return null
  const next = [...order]
  ;[next[from], next[to]] = [next[to], next[from]]
  return next
}
