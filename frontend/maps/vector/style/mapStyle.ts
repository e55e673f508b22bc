// The vector map's style: its GeoJSON sources and base layers, from the ocean at the bottom
// to the selection ring at the top. Every symbol is an image drawn on demand (mapImages), so
// the style needs neither glyphs nor a sprite and the map fetches no fonts.
import type {
  ExpressionSpecification,
  FilterSpecification,
  GeoJSONSourceSpecification,
  LayerSpecification,
  StyleSpecification,
} from '@maplibre/maplibre-gl-style-spec'
import type { MapMode } from '../../data/categories'
import { layerVisibility, type Visibility } from './layerVisibility'
import type { MapColours } from './mapColours'

export type MapLanguage = 'en' | 'nl'

export interface MapHeat {
  radius: number
  opacity: number
}

export interface MapStyleOptions {
  lines: boolean
  globe: boolean
  /** The earth image is drawn under the countries. */
  earth: boolean
}

/** The ocean behind the earth image, also the sky of the globe. */
const deepSea = '#0b2546'

const empty = (): GeoJSONSourceSpecification => ({ type: 'geojson', data: { type: 'FeatureCollection', features: [] } })

const total: ExpressionSpecification = ['get', 'total']
const isFlow: ExpressionSpecification = ['<', ['get', 'c'], 0]
const log2Persons: ExpressionSpecification = ['log2', ['max', 1, ['get', 'w']]]

/** Counts are rounded (1.5k, 12k), so a few images serve every cluster. */
const countText: ExpressionSpecification = [
  'case',
  ['<', total, 1000],
  ['to-string', total],
  ['<', total, 10000],
  ['concat', ['to-string', ['/', ['round', ['/', total, 100]], 10]], 'k'],
  ['concat', ['to-string', ['round', ['/', total, 1000]]], 'k'],
]

const pinImage: ExpressionSpecification = ['concat', 'pin:', ['get', 'category'], ':', ['get', 'sign']]
const pinSize: ExpressionSpecification = ['interpolate', ['linear'], total, 1, 0.7, 20, 1, 200, 1.35]

/** The borders give way to the street maps' own boundaries while packs or online tiles are in use. */
export function bordersOpacity(streets: boolean): number | ExpressionSpecification {
  return streets ? ['interpolate', ['linear'], ['zoom'], 5.5, 1, 6.5, 0] : 1
}

/**
 * The zoom where the borders stop being drawn: where they have faded out. A layer drawn at
 * opacity 0 still costs the map a pass over the screen each frame, for its tiles' clipping masks.
 */
export function bordersMaxZoom(streets: boolean): number {
  return streets ? 6.5 : 24
}

/** Over the earth the land fill is wholly transparent, so it is not drawn at all (see `bordersMaxZoom`). */
export const landVisibility = (earth: boolean): Visibility => (earth ? 'none' : 'visible')

/** Shows the ring around the selected place only; no place when none is selected. */
export function selectedPlaceFilter(id: string | null): FilterSpecification {
  return id === null ? ['boolean', false] : ['==', ['get', 'id'], id]
}

function trackColour(colours: MapColours): ExpressionSpecification {
  const t = colours.tracks
  return ['match', ['%', ['get', 'c'], 8], 0, t[0], 1, t[1], 2, t[2], 3, t[3], 4, t[4], 5, t[5], 6, t[6], t[7]]
}

export function buildMapStyle(colours: MapColours, language: MapLanguage, mode: MapMode, heat: MapHeat, options: MapStyleOptions): StyleSpecification {
  const { earth } = options
  const visibility = layerVisibility(mode, options.lines)
  const shown = (id: string) => ({ visibility: visibility[id] })
  const [heat1, heat2, heat3, heat4] = colours.heat
  const layers: LayerSpecification[] = [
    { id: 'water', type: 'background', paint: { 'background-color': earth ? deepSea : colours.water } },
    { id: 'land', type: 'fill', source: 'countries', layout: { visibility: landVisibility(earth) }, paint: { 'fill-color': colours.land, 'fill-opacity': earth ? 0 : 1 } },
    {
      id: 'borders',
      type: 'line',
      source: 'countries',
      paint: { 'line-color': earth ? 'rgba(255,255,255,0.4)' : colours.border, 'line-width': 0.8, 'line-opacity': bordersOpacity(false) },
    },
    {
      id: 'country-labels',
      type: 'symbol',
      source: 'countryLabels',
      minzoom: 2,
      layout: { 'icon-image': ['concat', 'label:', ['get', language]], 'icon-allow-overlap': false, 'icon-padding': 4 },
    },
    {
      id: 'heatmap',
      type: 'heatmap',
      source: 'placesFlat',
      layout: shown('heatmap'),
      paint: {
        'heatmap-weight': ['interpolate', ['linear'], total, 0, 0, 20, 1],
        'heatmap-radius': heat.radius,
        'heatmap-opacity': heat.opacity,
        'heatmap-color': ['interpolate', ['linear'], ['heatmap-density'], 0, 'rgba(0,0,0,0)', 0.15, heat1, 0.4, heat2, 0.7, heat3, 1, heat4],
      },
    },
    // Shown once there is a line to measure: an empty line layer costs a pass each frame as well.
    { id: 'measure-line', type: 'line', source: 'measure', layout: { visibility: 'none' }, paint: { 'line-color': colours.measure, 'line-width': 2, 'line-dasharray': [2, 1.5] } },
    {
      id: 'route-glow',
      type: 'line',
      source: 'routes',
      layout: { ...shown('route-glow'), 'line-cap': 'round', 'line-join': 'round' },
      paint: {
        'line-color': '#ffffff',
        'line-opacity': earth ? 0.5 : 0.25,
        'line-blur': 1.5,
        'line-width': ['case', isFlow, ['min', 16, ['+', 4, ['*', 1.6, log2Persons]]], 5],
      },
    },
    {
      id: 'route-line',
      type: 'line',
      source: 'routes',
      layout: { ...shown('route-line'), 'line-cap': 'round', 'line-join': 'round' },
      paint: {
        'line-color': ['case', isFlow, colours.flow, trackColour(colours)],
        'line-width': ['case', isFlow, ['min', 12, ['+', 1.2, ['*', 1.6, log2Persons]]], 2],
        'line-opacity': ['case', isFlow, 0.55, 0.85],
      },
    },
    { id: 'route-hit', type: 'line', source: 'routes', layout: shown('route-hit'), paint: { 'line-color': '#000000', 'line-opacity': 0, 'line-width': 10 } },
    {
      id: 'route-stop',
      type: 'symbol',
      source: 'stops',
      layout: { ...shown('route-stop'), 'icon-image': ['concat', 'pin:', ['get', 'category'], ':'], 'icon-size': 0.75, 'icon-allow-overlap': true },
    },
    {
      id: 'clusters',
      type: 'circle',
      source: 'places',
      filter: ['has', 'point_count'],
      layout: shown('clusters'),
      paint: {
        'circle-color': colours.marker,
        'circle-opacity': 0.85,
        'circle-stroke-color': colours.halo,
        'circle-stroke-width': 1.5,
        'circle-radius': ['step', total, 12, 50, 16, 500, 21, 5000, 27],
      },
    },
    {
      id: 'cluster-count',
      type: 'symbol',
      source: 'places',
      filter: ['has', 'point_count'],
      layout: { ...shown('cluster-count'), 'icon-image': ['concat', 'count:', countText], 'icon-allow-overlap': true, 'icon-ignore-placement': true },
    },
    {
      id: 'place',
      type: 'symbol',
      source: 'places',
      filter: ['!', ['has', 'point_count']],
      layout: { ...shown('place'), 'icon-image': pinImage, 'icon-size': pinSize, 'icon-allow-overlap': true },
    },
    {
      id: 'place-flat',
      type: 'symbol',
      source: 'placesFlat',
      layout: { ...shown('place-flat'), 'icon-image': pinImage, 'icon-size': pinSize, 'icon-allow-overlap': true, 'symbol-sort-key': total },
    },
    {
      id: 'place-selected',
      type: 'circle',
      source: 'placesFlat',
      filter: selectedPlaceFilter(null),
      paint: { 'circle-color': 'rgba(0,0,0,0)', 'circle-stroke-color': colours.selected, 'circle-stroke-width': 3, 'circle-radius': 14 },
    },
  ]
  return {
    version: 8,
    projection: { type: options.globe ? 'globe' : 'mercator' },
    sky: { 'sky-color': deepSea, 'horizon-color': '#9cc7ff', 'atmosphere-blend': ['interpolate', ['linear'], ['zoom'], 4, 1, 6, 0] },
    sources: {
      countries: empty(),
      countryLabels: empty(),
      places: { ...empty(), cluster: true, clusterRadius: 44, clusterMaxZoom: 11, clusterProperties: { total: ['+', total] } },
      placesFlat: empty(),
      measure: empty(),
      routes: empty(),
      stops: empty(),
    },
    layers,
  }
}
