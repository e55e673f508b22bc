// Where a context menu stands: at the pointer, moved so it stays inside the window.

/** The distance a menu keeps from the window's edges, in pixels. */
export const windowMargin = 4

export interface Box {
  width: number
  height: number
}

export function placeWithin(x: number, y: number, menu: Box, window: Box): { left: number; top: number } {
  return {
    left: Math.max(windowMargin, Math.min(x, window.width - menu.width - windowMargin)),
    top: Math.max(windowMargin, Math.min(y, window.height - menu.height - windowMargin)),
  }
}
