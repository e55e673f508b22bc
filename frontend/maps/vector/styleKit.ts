// What the vector map takes from its style: the colours of the theme, the style itself,
// the layers over the packs and the online tiles, which layers a mode shows, and the
// images drawn on demand.
import type { LayerSpecification, StyleSpecification } from 'maplibre-gl'
import type { MapMode } from '../data/categories'

export interface HeatSettings {
  radius: number
  opacity: number
}

export interface MapImage {
  image: ImageData
  pixelRatio: number
}

export interface MapStyleKit<Colours = unknown> {
  readMapColours(): Colours
  buildMapStyle(colours: Colours, language: 'en' | 'nl', mode: MapMode, heat: HeatSettings, options: { lines: boolean; globe: boolean; earth: boolean }): StyleSpecification
  layerVisibility(mode: MapMode, lines: boolean): Record<string, boolean>
  detailLayers(language: 'en' | 'nl', options: { earth: boolean; dark: boolean }): LayerSpecification[]
  onlineLayers(language: 'en' | 'nl', options: { earth: boolean; dark: boolean }): LayerSpecification[]
  /** The image of a "pin:", "label:", "count:" or "place:" id; null for another id. */
  mapImage(id: string, colours: Colours): MapImage | null
}
