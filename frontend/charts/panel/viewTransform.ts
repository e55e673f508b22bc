// Where the chart stands in the panel: a chart point (cx, cy) shows at (x + cx·k, y + cy·k).

export interface ViewTransform {
  x: number
  y: number
  k: number
}

export interface Size {
  w: number
  h: number
}

export interface Bounds {
  x: number
  y: number
  w: number
  h: number
}

export const minZoom = 0.05
export const maxZoom = 2.5
/** Below this fit a chart opens on its root card instead. */
export const rootZoomThreshold = 0.35

const clampZoom = (k: number) => Math.min(maxZoom, Math.max(minZoom, k))

/** The whole chart in view with 40 pixels around it, never enlarged beyond 100 %. */
export function fitTransform(bounds: Bounds, viewport: Size): ViewTransform {
  const k = Math.min((viewport.w - 80) / bounds.w, (viewport.h - 80) / bounds.h, 1)
  return { k, x: (viewport.w - bounds.w * k) / 2 - bounds.x * k, y: (viewport.h - bounds.h * k) / 2 - bounds.y * k }
}

/** The chart point at the middle of the viewport, at least at 60 %. */
export function centreOn(point: { x: number; y: number }, current: ViewTransform, viewport: Size): ViewTransform {
  const k = Math.max(current.k, 0.6)
  return { k, x: viewport.w / 2 - point.x * k, y: viewport.h / 2 - point.y * k }
}

/** Zooms by `factor` around a panel point, which keeps showing the same chart point. */
export function zoomAround(current: ViewTransform, factor: number, at: { x: number; y: number }): ViewTransform {
  const k = clampZoom(current.k * factor)
  const scale = k / current.k
  return { k, x: at.x - (at.x - current.x) * scale, y: at.y - (at.y - current.y) * scale }
}

export function wheelFactor(deltaY: number): number {
  return Math.exp(-deltaY * 0.0018)
}

/** The step of an animation at progress p (0 … 1), eased out. */
export function easedStep(from: ViewTransform, to: ViewTransform, p: number): ViewTransform {
  const e = 1 - (1 - p) ** 3
  return { x: from.x + (to.x - from.x) * e, y: from.y + (to.y - from.y) * e, k: from.k + (to.k - from.k) * e }
}
