// Where the assistant's bubble sits: kept as distances from the window's right and bottom
// edges, pulled back inside the window, and anchored to the nearer edges so that its card
// opens towards the middle.

export interface BubblePosition {
  right: number
  bottom: number
}

export interface WindowSize {
  width: number
  height: number
}

export const bubblePositionKey = 'verdalin.assistant.pos'
export const bubbleSize = 44
const edge = 16
const farEdge = 60
const defaultPosition: BubblePosition = { right: 16, bottom: 64 }

const between = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high))

export function clampPosition(position: BubblePosition, size: WindowSize): BubblePosition {
  return { right: between(position.right, edge, size.width - farEdge), bottom: between(position.bottom, edge, size.height - farEdge) }
}

export function readBubblePosition(storage: Pick<Storage, 'getItem'> = localStorage): BubblePosition {
  try {
    const stored = JSON.parse(storage.getItem(bubblePositionKey) ?? 'null') as Partial<BubblePosition> | null
    if (stored && Number.isFinite(stored.right) && Number.isFinite(stored.bottom)) return { right: stored.right!, bottom: stored.bottom! }
  } catch {
    // An unreadable position counts as none.
  }
  return { ...defaultPosition }
}

export function saveBubblePosition(position: BubblePosition, storage: Pick<Storage, 'setItem'> = localStorage): void {
  try {
    storage.setItem(bubblePositionKey, JSON.stringify(position))
  } catch {
    // The bubble then starts at its default place next time.
  }
}

export interface BubblePlacement {
  /** CSS offsets of the bubble from the window's edges. */
  style: Partial<Record<'top' | 'bottom' | 'left' | 'right', string>>
  cardAbove: boolean
  cardAlignedRight: boolean
}

export function bubblePlacement(position: BubblePosition, size: WindowSize): BubblePlacement {
  const { right, bottom } = clampPosition(position, size)
  const lower = bottom <= size.height / 2
  const rightHalf = right <= size.width / 2
  return {
    style: {
      ...(lower ? { bottom: `${bottom}px` } : { top: `${size.height - bottom - bubbleSize}px` }),
      ...(rightHalf ? { right: `${right}px` } : { left: `${size.width - right - bubbleSize}px` }),
    },
    cardAbove: lower,
    cardAlignedRight: rightHalf,
  }
}

/** Where a drag that ended at the pointer puts the bubble: centred on the pointer. */
export function droppedPosition(pointer: { x: number; y: number }, size: WindowSize): BubblePosition {
  const half = bubbleSize / 2
  return { right: Math.round(size.width - pointer.x - half), bottom: Math.round(size.height - pointer.y - half) }
}

/** The data type of a dragged bubble, which the workspace takes as the assistant's panel. */
export const assistantDragType = 'application/x-verdalin-assistant'
