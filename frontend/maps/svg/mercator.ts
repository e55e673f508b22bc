// Web Mercator for the SVG map: where a point lands on screen, how the map fits a set of
// places, and how places close together on screen become one marker.
import type { LonLat } from '../data/geometry'

const maxLatitude = 85.05112878
export const tileSize = 512
export const maxZoom = 14

export interface MapViewport {
  center: LonLat
  zoom: number
}

export interface ScreenSize {
  width: number
  height: number
}

/** Longitude and latitude as fractions of the world, 0 to 1 from the top left. */
export function mercatorUnit(lon: number, lat: number): [number, number] {
  const clamped = Math.max(-maxLatitude, Math.min(maxLatitude, lat))
  const sin = Math.sin((clamped * Math.PI) / 180)
  return [(lon + 180) / 360, 0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)]
}

export function unitToLonLat(x: number, y: number): LonLat {
  const lat = (Math.atan(Math.sinh(Math.PI * (1 - 2 * y))) * 180) / Math.PI
  return [x * 360 - 180, lat]
}

export const worldPixels = (zoom: number) => tileSize * 2 ** zoom

export const clampZoom = (zoom: number) => Math.max(0, Math.min(maxZoom, zoom))

/** Screen positions for a viewport; the viewport's own terms are worked out once, not per point. */
export function projector(view: MapViewport, size: ScreenSize): (lon: number, lat: number) => [number, number] {
  const world = worldPixels(view.zoom)
  const [cx, cy] = mercatorUnit(view.center[0], view.center[1])
  const dx = size.width / 2 - cx * world
  const dy = size.height / 2 - cy * world
  return (lon, lat) => {
    const [x, y] = mercatorUnit(lon, lat)
    return [x * world + dx, y * world + dy]
  }
}

/** Screen position of a point for a viewport. */
export function project(view: MapViewport, size: ScreenSize, lon: number, lat: number): [number, number] {
  return projector(view, size)(lon, lat)
}

/** The point under a screen position. */
export function unproject(view: MapViewport, size: ScreenSize, px: number, py: number): LonLat {
  const world = worldPixels(view.zoom)
  const [cx, cy] = mercatorUnit(view.center[0], view.center[1])
  return unitToLonLat(cx + (px - size.width / 2) / world, cy + (py - size.height / 2) / world)
}

const fitMargin = 48
const maxFitZoom = 9

/** The viewport that shows every point with 48 px to spare on each side. */
export function fitView(points: readonly { lat: number; lon: number }[], size: ScreenSize): MapViewport | null {
  if (points.length === 0) return null
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity]
  for (const point of points) {
    const [x, y] = mercatorUnit(point.lon, point.lat)
    x0 = Math.min(x0, x)
    y0 = Math.min(y0, y)
    x1 = Math.max(x1, x)
    y1 = Math.max(y1, y)
  }
  const f = Math.max((x1 - x0) / Math.max(1, size.width - 2 * fitMargin), (y1 - y0) / Math.max(1, size.height - 2 * fitMargin), 1e-9)
  const zoom = Math.max(0, Math.min(maxFitZoom, Math.log2(1 / (tileSize * f))))
  return { center: unitToLonLat((x0 + x1) / 2, (y0 + y1) / 2), zoom }
}

export interface Cell<P> {
  x: number
  y: number
  places: P[]
  weight: number
}

const offscreen = 40

/** One cell per square of `cellPx` screen pixels, at the mean position of its places. */
export function gridCluster<P extends { lat: number; lon: number; total: number }>(
  places: readonly P[],
  view: MapViewport,
  size: ScreenSize,
  cellPx: number,
): Cell<P>[] {
  const cells = new Map<string, { sx: number; sy: number } & Cell<P>>()
  const at = projector(view, size)
  for (const place of places) {
    const [x, y] = at(place.lon, place.lat)
    if (x < -offscreen || y < -offscreen || x > size.width + offscreen || y > size.height + offscreen) continue
    const key = `${Math.floor(x / cellPx)},${Math.floor(y / cellPx)}`
    let cell = cells.get(key)
    if (!cell) cells.set(key, (cell = { sx: 0, sy: 0, x: 0, y: 0, places: [], weight: 0 }))
    cell.sx += x
    cell.sy += y
    cell.places.push(place)
    cell.weight += place.total
  }
  return [...cells.values()].map(({ sx, sy, places: members, weight }) => ({ x: sx / members.length, y: sy / members.length, places: members, weight }))
}

export function markerRadius(weight: number, several: boolean): number {
  return several ? Math.min(26, 11 + 4 * Math.log10(weight + 1)) : Math.min(12, 5 + 3 * Math.log10(weight + 1))
}
