// What the map's GeoJSON sources hold: the places, the country label points and the measuring line.
import type { LonLat } from '../data/geometry'
import type { MapPlace } from '../data/mapPlaces'
import type { Basemap } from '../view/basemap'
import { placeTypeSigns } from '../view/categoryStyles'

export function placeFeatures(places: readonly MapPlace[]) {
  return {
    type: 'FeatureCollection' as const,
    features: places.map((place) => ({
      type: 'Feature' as const,
      geometry: { type: 'Point' as const, coordinates: [place.lon, place.lat] },
      properties: { id: place.id, total: place.total, category: place.category, sign: placeTypeSigns[place.placeType ?? ''] ?? '' },
    })),
  }
}

export function countryLabelPoints(basemap: Basemap) {
  return {
    type: 'FeatureCollection' as const,
    features: basemap.features.map((feature) => ({
      type: 'Feature' as const,
      geometry: { type: 'Point' as const, coordinates: [feature.properties.lx, feature.properties.ly] },
      properties: feature.properties,
    })),
  }
}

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
