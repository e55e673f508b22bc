// Whether the map is sharp where it looks: a detail pack or the online street map covers
// the centre, or the zoom is within what the earth layer can show.
import type { LonLat } from '../data/geometry'

export interface Sharpness {
  blurry: boolean
  detail: boolean
  online: boolean
}

/** Streets and villages begin to matter from this zoom on. */
const streetZoom = 6

/** The earth map file is sharper over Europe, where it holds deeper zooms. */
export function sharpZoomLimit([lon, lat]: LonLat, earthFile: boolean): number {
  if (!earthFile) return 4
  return lon >= -25 && lon <= 45 && lat >= 34 && lat <= 72 ? 8 : 6
}

export function sharpness(covered: boolean, online: boolean, zoom: number, limit: number): Sharpness {
  return {
    blurry: !covered && !online && zoom > limit,
    detail: covered && zoom >= streetZoom,
    online: online && !covered && zoom >= streetZoom,
  }
}
