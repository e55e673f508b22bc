// Where the tour's spotlight and card go: the card below the lit element, above it when
// there is no room below, and otherwise held inside the window.

export const spotlightMargin = 6
export const cardWidth = 340
export const cardGap = 12
export const edgeMargin = 8
/** The card's height until it has been measured. */
export const assumedCardHeight = 180

export interface Box {
  left: number
  top: number
  width: number
  height: number
}

export interface Placement {
  /** The lit frame; none when the card stands in the middle. */
  spotlight: Box | null
  card: { left: number; top: number } | { centred: true }
}

const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high))

export function placeCard(target: Box | null, window: { width: number; height: number }, cardHeight = assumedCardHeight): Placement {
  if (!target) return { spotlight: null, card: { centred: true } }
  const spotlight = {
    left: target.left - spotlightMargin,
    top: target.top - spotlightMargin,
    width: target.width + 2 * spotlightMargin,
    height: target.height + 2 * spotlightMargin,
  }
  const below = spotlight.top + spotlight.height + cardGap
  const above = spotlight.top - cardGap - cardHeight
  const top =
    below + cardHeight <= window.height - edgeMargin
      ? below
      : above >= edgeMargin
        ? above
        : clamp(target.top, edgeMargin, window.height - cardHeight - edgeMargin)
  const left = clamp(target.left, edgeMargin, window.width - cardWidth - edgeMargin)
  return { spotlight, card: { left, top } }
}

/** The first element carrying the target that takes up room on the page. */
export function findTarget(target: string | undefined): HTMLElement | null {
  if (!target) return null
  for (const element of document.querySelectorAll<HTMLElement>(`[data-tour="${CSS.escape(target)}"]`)) {
    const box = element.getBoundingClientRect()
    if (box.width > 0 && box.height > 0) return element
  }
  return null
}
