// The features that fill the style's GeoJSON sources of places and country labels.
import type { MapPlace } from '../../data/mapPlaces'
import type { Basemap } from '../../view/basemap'
import { placeTypeSign } from '../../view/categoryStyles'

type Point = { type: 'Point'; coordinates: [number, number] }
type PointCollection<P> = { type: 'FeatureCollection'; features: { type: 'Feature'; geometry: Point; properties: P }[] }

export interface PlaceFeatureProps {
  id: string
  total: number
  category: MapPlace['category']
  /** The place type's sign inside the marker, "" when it has none. */
  sign: string
}

export function placeFeatures(places: readonly MapPlace[]): PointCollection<PlaceFeatureProps> {
  return {
    type: 'FeatureCollection',
    features: places.map((place) => ({
      type: 'Feature',
      geometry: { type: 'Point', coordinates: [place.lon, place.lat] },
      properties: { id: place.id, total: place.total, category: place.category, sign: placeTypeSign(place.placeType) },
    })),
  }
}

/** One point per country at its label point, carrying all the country's properties. */
export function countryLabelPoints(basemap: Basemap): PointCollection<Basemap['features'][number]['properties']> {
  return {
    type: 'FeatureCollection',
    features: basemap.features.map((country) => ({
      type: 'Feature',
      geometry: { type: 'Point', coordinates: [country.properties.lx, country.properties.ly] },
      properties: country.properties,
    })),
  }
}
