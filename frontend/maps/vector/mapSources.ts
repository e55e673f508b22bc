// The measuring line as the map's source holds it, and the bounds the map fits at opening.
import type { LonLat } from '../data/geometry'
import type { MapPlace } from '../data/mapPlaces'

export function measureFeatures(line: readonly LonLat[]) {
  const features = line.length >= 2 ? [{ type: 'Feature' as const, geometry: { type: 'LineString' as const, coordinates: [...line] }, properties: {} }] : []
  return { type: 'FeatureCollection' as const, features }
}

/** [[west, south], [east, north]] of the places; null without places. */
export function placeBounds(places: readonly MapPlace[]): [LonLat, LonLat] | null {
  if (places.length === 0) return null
  let west = Infinity
  let south = Infinity
  let east = -Infinity
  let north = -Infinity
  for (const { lon, lat } of places) {
    west = Math.min(west, lon)
    east = Math.max(east, lon)
    south = Math.min(south, lat)
    north = Math.max(north, lat)
  }
  return [
    [west, south],
    [east, north],
  ]
}
