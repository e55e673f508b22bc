// The program's base map of countries, read once and kept until the program ends; a
// failed read is not kept, so the next opening tries again.
import { invoke } from '@/shell/platform/channel'

type Ring = [number, number][]

export interface BasemapFeature {
  type: 'Feature'
  geometry: { type: 'Polygon'; coordinates: Ring[] } | { type: 'MultiPolygon'; coordinates: Ring[][] }
  properties: { lx: number; ly: number; nl: string; en: string }
}

export interface Basemap {
  type: 'FeatureCollection'
  features: BasemapFeature[]
}

let loaded: Promise<Basemap> | null = null

export function loadBasemap(): Promise<Basemap> {
  if (!loaded) {
    loaded = invoke<string>('basemap_read').then((text) => JSON.parse(text) as Basemap)
    loaded.catch(() => (loaded = null))
  }
  return loaded
}

/** The polygons of a feature, each a list of rings. */
export function featurePolygons(feature: BasemapFeature): Ring[][] {
  return feature.geometry.type === 'Polygon' ? [feature.geometry.coordinates] : feature.geometry.coordinates
}
