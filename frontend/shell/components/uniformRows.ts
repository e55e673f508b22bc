// Which rows of a list whose rows all have one height lie in view, and where to scroll to
// show one: worked out from the scroll offset alone, so the cost never grows with the
// length of the list.

export interface RowSpan {
  first: number
  last: number
}

export interface Viewport {
  /** The scroll offset of the list. */
  offset: number
  /** The height of the visible part. */
  height: number
}

/** The rows in view plus `overscan` on either side, or null for an empty list. */
export function rowsInView(count: number, rowHeight: number, view: Viewport, overscan: number): RowSpan | null {
  if (count <= 0 || rowHeight <= 0) return null
  const lastRow = count - 1
  const first = Math.min(lastRow, Math.max(0, Math.floor(view.offset / rowHeight)))
  const last = Math.min(lastRow, Math.max(first, Math.ceil((view.offset + view.height) / rowHeight) - 1))
  return { first: Math.max(0, first - overscan), last: Math.min(lastRow, last + overscan) }
}

export type RowAlign = 'start' | 'center' | 'end' | 'auto'

/**
 * The scroll offset that shows the row as `align` asks, within the list's extent; null
 * when `auto` finds the row wholly in view already.
 */
export function offsetShowing(index: number, count: number, rowHeight: number, view: Viewport, align: RowAlign): number | null {
  const top = index * rowHeight
  const bottom = top + rowHeight
  let wanted: number
  if (align === 'auto') {
    if (top >= view.offset && bottom <= view.offset + view.height) return null
    wanted = top < view.offset ? top : bottom - view.height
  } else if (align === 'start') wanted = top
  else if (align === 'end') wanted = bottom - view.height
  else wanted = top + rowHeight / 2 - view.height / 2
  return Math.max(0, Math.min(wanted, count * rowHeight - view.height))
}
