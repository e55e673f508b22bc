/** The order after moving `moved` directly before `target`; unchanged when either is missing or they are one. */
export function movedBefore<Id extends string>(order: readonly Id[], moved: Id, target: Id): Id[] {
  if (moved === target || !order.includes(moved) || !order.includes(target)) return [...order]
  const rest = order.filter((id) => id !== moved)
  rest.splice(rest.indexOf(target), 0, moved)
  return rest
}
