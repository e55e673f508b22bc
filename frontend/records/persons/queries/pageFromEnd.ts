// A page near the end of a long list is cheaper read backwards from the end: an OFFSET
// walks (or sorts) every row before the page, and read backwards fewer rows stand
// before it. The count that tells where the end is costs about what a walk of
// FROM_END_BEYOND rows does, so pages before that offset never ask for it.

export const FROM_END_BEYOND = 20_000

/**
 * Where a page of a list of `total` rows stands in the same list read backwards (its rows
 * then come in reverse), or null when it lies nearer the start than the end.
 */
export function pageFromEnd(total: number, limit: number, offset: number): { limit: number; offset: number } | null {
  if (offset + limit / 2 <= total / 2) return null
  const end = Math.max(0, total - offset)
  const start = Math.max(0, end - limit)
  return { limit: end - start, offset: start }
}
