// Where a dragged child lands among its brothers and sisters of the same couple.

/**
 * The group's child ids after dropping `dragged` on `target`: the dragged child just
 * before the one it was dropped on. Null for a drop on the dragged child itself or
 * on a child of another group.
 */
export function droppedChildOrder(shown: readonly string[], dragged: string, target: string): string[] | null {
  if (dragged === target || !shown.includes(dragged) || !shown.includes(target)) return null
  const rest = shown.filter((id) => id !== dragged)
  rest.splice(rest.indexOf(target), 0, dragged)
  return rest
}
