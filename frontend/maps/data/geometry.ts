// Distances and lines on the sphere for migration lines and distance measuring.
import { greatCircleKm as haversineKm } from '@/records/places/queries'

export interface LatLon {
  lat: number
  lon: number
}

export type LonLat = [number, number]

export function greatCircleKm(a: LatLon, b: LatLon): number {
  return haversineKm(a.lat, a.lon, b.lat, b.lon)
}

const rad = Math.PI / 180

function unitVector({ lat, lon }: LatLon): [number, number, number] {
  return [Math.cos(lat * rad) * Math.cos(lon * rad), Math.cos(lat * rad) * Math.sin(lon * rad), Math.sin(lat * rad)]
}

/** Points of the great circle from a to b, n segments; longitudes stay continuous across the 180th meridian. */
export function greatCircleArc(a: LatLon, b: LatLon, n = 64): LonLat[] {
  const p = unitVector(a)
  const q = unitVector(b)
  const angle = Math.acos(Math.min(1, Math.max(-1, p[0] * q[0] + p[1] * q[1] + p[2] * q[2])))
  const steps = Math.max(1, Math.round(n))
  const points: LonLat[] = []
  let previous = a.lon
  for (let i = 0; i <= steps; i++) {
    const t = i / steps
    let v = p
    if (angle >= 1e-9) {
      const s = Math.sin(angle)
      const wa = Math.sin((1 - t) * angle) / s
      const wb = Math.sin(t * angle) / s
      v = [wa * p[0] + wb * q[0], wa * p[1] + wb * q[1], wa * p[2] + wb * q[2]]
    }
    const lat = Math.atan2(v[2], Math.hypot(v[0], v[1])) / rad
    let lon = Math.atan2(v[1], v[0]) / rad
    while (lon - previous > 180) lon -= 360
    while (lon - previous < -180) lon += 360
    previous = lon
    points.push([lon, lat])
  }
  return points
}

/** Segments of a migration arc: one per 150 km begun, 1 to 48. */
export function arcSegmentCount(km: number): number {
  return Math.max(1, Math.min(48, Math.ceil(km / 150)))
}

/** The leading part of a line; always at least two points, so it can be drawn. */
export function partialLine(coords: readonly LonLat[], fraction: number): LonLat[] {
  if (fraction >= 1 || coords.length < 2) return [...coords]
  const position = Math.max(0, fraction) * (coords.length - 1)
  const whole = Math.floor(position)
  const rest = position - whole
  const line = coords.slice(0, whole + 1)
  if (rest > 0) {
    const [x0, y0] = coords[whole]
    const [x1, y1] = coords[whole + 1]
    line.push([x0 + (x1 - x0) * rest, y0 + (y1 - y0) * rest])
  }
  return line.length === 1 ? [line[0], line[0]] : line
}
