// The order of the toolbar's action buttons: the user's order, then any button the
// stored order lacks in its default place, and the moves that change it.
import { defaultToolbarOrder } from '../prefs/preferences'

const buttonIds: readonly string[] = defaultToolbarOrder

/** The stored ids that are buttons, followed by the buttons missing from them in default order. */
export function buttonOrder(order: readonly string[]): string[] {
  const known = order.filter((id, index) => buttonIds.includes(id) && order.indexOf(id) === index)
  return [...known, ...buttonIds.filter((id) => !known.includes(id))]
}

const groupOf = (id: string) => id.split('.')[0]

/** A person button gets a separator when its left neighbour belongs to another group. */
export function separatedBefore(shown: readonly string[]): Set<string> {
  return new Set(shown.filter((id, index) => index > 0 && groupOf(id) === 'person' && groupOf(shown[index - 1]) !== 'person'))
}

/** The order after dropping `dragged` on the left or right half of `target`. */
export function dropOnButton(order: readonly string[], dragged: string, target: string, side: 'left' | 'right'): string[] {
  const current = buttonOrder(order)
  if (dragged === target || !current.includes(dragged) || !current.includes(target)) return current
  const rest = current.filter((id) => id !== dragged)
  const at = rest.indexOf(target) + (side === 'right' ? 1 : 0)
  return [...rest.slice(0, at), dragged, ...rest.slice(at)]
}

/** The order after moving `dragged` to the place that `target` has now (the settings list). */
export function moveToPlaceOf(order: readonly string[], dragged: string, target: string): string[] {
  const current = buttonOrder(order)
  const to = current.indexOf(target)
  if (dragged === target || to < 0 || !current.includes(dragged)) return current
  const rest = current.filter((id) => id !== dragged)
  return [...rest.slice(0, to), dragged, ...rest.slice(to)]
}
