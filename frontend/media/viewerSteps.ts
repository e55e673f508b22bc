// Stepping through the viewer's list and zooming its image.

export const minZoom = 0.25
export const maxZoom = 6
const zoomStep = 1.25

/** Both ends wrap around; with one item stepping stays on it. */
export function stepIndex(index: number, step: -1 | 1, count: number): number {
  return count === 0 ? 0 : (index + step + count) % count
}

export function zoomedIn(factor: number): number {
  return Math.min(maxZoom, factor * zoomStep)
}

export function zoomedOut(factor: number): number {
  return Math.max(minZoom, factor / zoomStep)
}

/** What the display area shows for a MIME type. */
export type ViewerDisplay = 'image' | 'pdf' | 'audio' | 'video' | 'none'

export function viewerDisplay(mime: string | null, hasUrl: boolean): ViewerDisplay {
  if (!hasUrl || !mime) return 'none'
  if (mime.startsWith('image/')) return 'image'
  if (mime === 'application/pdf') return 'pdf'
  if (mime.startsWith('audio/')) return 'audio'
  if (mime.startsWith('video/')) return 'video'
  return 'none'
}
