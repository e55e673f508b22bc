// What the pack layers and the online layers draw alike: fills that give way to the earth
// image at low zoom, road widths, casings under roads, rails, paths and place names. The two
// tile schemes differ only in their layer names and the properties they filter on.
import type {
  ExpressionSpecification,
  FillLayerSpecification,
  FilterSpecification,
  LineLayerSpecification,
  SymbolLayerSpecification,
} from '@maplibre/maplibre-gl-style-spec'
import type { MapLanguage } from './mapStyle'
import { streetPalettes, type StreetPalette } from './streetPalettes'

export interface StreetOptions {
  earth: boolean
  dark: boolean
}

export const roadGroups = ['minor', 'major', 'highway'] as const
export type RoadGroup = (typeof roadGroups)[number]

export const placeSizes = ['l', 'm', 's'] as const
export type PlaceSize = (typeof placeSizes)[number]

export const paletteOf = (options: StreetOptions): StreetPalette => streetPalettes[options.dark ? 'dark' : 'light']

/** With the earth on, street fills fade in from zoom 7 to 9 so the earth image shows below. */
export function fillOpacity(earth: boolean): number | ExpressionSpecification {
  return earth ? ['interpolate', ['linear'], ['zoom'], 7, 0, 9, 1] : 1
}

export const waterwayWidth: ExpressionSpecification = ['interpolate', ['linear'], ['zoom'], 8, 0.5, 14, 2, 16, 4]

const roadWidths: Record<RoadGroup, ExpressionSpecification> = {
  highway: ['interpolate', ['exponential', 1.6], ['zoom'], 6, 0.6, 10, 1.6, 14, 4, 16, 9],
  major: ['interpolate', ['exponential', 1.6], ['zoom'], 7, 0.4, 10, 1, 14, 3.2, 16, 7],
  minor: ['interpolate', ['exponential', 1.6], ['zoom'], 11, 0.4, 14, 2, 16, 5],
}
const casingMinZoom: Record<RoadGroup, number> = { minor: 13, major: 10, highway: 9 }
const roadMinZoom: Record<RoadGroup, number> = { minor: 11, major: 8, highway: 6 }
const placeMinZoom: Record<PlaceSize, number> = { l: 6, m: 8, s: 11 }

/** A feature's name in the language, else its plain name. */
export const localName = (language: MapLanguage): ExpressionSpecification => ['coalesce', ['get', `name:${language}`], ['get', 'name']]

export const isPolygon: ExpressionSpecification = ['==', ['geometry-type'], 'Polygon']
export const isLine: ExpressionSpecification = ['==', ['geometry-type'], 'LineString']

/** A property as a number, 99 when it is missing or no number. */
export const levelOf = (property: string): ExpressionSpecification => ['to-number', ['coalesce', ['get', property], 99], 99]

export const oneOf = (property: string, values: readonly string[]): ExpressionSpecification => ['in', ['get', property], ['literal', [...values]]]

export interface Tiles {
  prefix: 'd' | 'o'
  source: 'detail' | 'online'
  sourceLayer: string
}

const line = (tiles: Tiles, id: string, filter: FilterSpecification, minzoom: number, paint: LineLayerSpecification['paint']): LineLayerSpecification => ({
  id: `${tiles.prefix}-${id}`,
  type: 'line',
  source: tiles.source,
  'source-layer': tiles.sourceLayer,
  filter,
  minzoom,
  paint,
})

/** A ground fill: drawn at the street fill opacity, under everything else of the street map. */
export function groundFill(tiles: Tiles, id: string, colour: string, options: StreetOptions & { filter?: ExpressionSpecification; antialias?: false }): FillLayerSpecification {
  return {
    id: `${tiles.prefix}-${id}`,
    type: 'fill',
    source: tiles.source,
    'source-layer': tiles.sourceLayer,
    ...(options.filter ? { filter: options.filter } : {}),
    paint: { 'fill-color': colour, 'fill-opacity': fillOpacity(options.earth), ...(options.antialias === false ? { 'fill-antialias': false } : {}) },
  }
}

export function railAndPath(tiles: Tiles, rail: FilterSpecification, path: FilterSpecification, palette: StreetPalette): LineLayerSpecification[] {
  return [
    line(tiles, 'rail', rail, 9, { 'line-color': palette.rail, 'line-width': 1, 'line-dasharray': [3, 2] }),
    line(tiles, 'path', path, 14, { 'line-color': palette.casing, 'line-width': 1, 'line-dasharray': [2, 1.5] }),
  ]
}

/** All casings first, so that no casing crosses a road drawn before it. */
export function roadLayers(tiles: Tiles, groupFilter: (group: RoadGroup) => FilterSpecification, options: StreetOptions): LineLayerSpecification[] {
  const palette = paletteOf(options)
  const casings = roadGroups.map((group) =>
    line(tiles, `case-${group}`, groupFilter(group), casingMinZoom[group], {
      'line-color': palette.casing,
      'line-opacity': fillOpacity(options.earth),
      'line-gap-width': roadWidths[group],
      'line-width': 1,
    }),
  )
  const roads = roadGroups.map((group) =>
    line(tiles, `road-${group}`, groupFilter(group), roadMinZoom[group], {
      'line-color': group === 'highway' ? palette.major : palette.road,
      'line-width': roadWidths[group],
    }),
  )
  return [...casings, ...roads]
}

export function boundaryLayer(tiles: Tiles, filter: FilterSpecification, wide: ExpressionSpecification, options: StreetOptions): LineLayerSpecification {
  return line(tiles, 'boundary', filter, 6, {
    'line-color': options.earth ? 'rgba(255,255,255,0.45)' : paletteOf(options).boundary,
    'line-width': ['case', wide, 1.2, 0.8],
    'line-dasharray': [3, 2],
  })
}

/** Place names are images ("place:" size ":" name), so the map needs no glyphs. */
export function placeLabelLayers(
  tiles: Tiles,
  sizeFilter: (size: PlaceSize) => ExpressionSpecification,
  sortKey: ExpressionSpecification,
  language: MapLanguage,
): SymbolLayerSpecification[] {
  const name = localName(language)
  return placeSizes.map((size) => ({
    id: `${tiles.prefix}-places-${size}`,
    type: 'symbol',
    source: tiles.source,
    'source-layer': tiles.sourceLayer,
    filter: ['all', sizeFilter(size), ['!=', name, null]],
    minzoom: placeMinZoom[size],
    layout: {
      'icon-image': ['concat', `place:${size}:`, name],
      'icon-allow-overlap': false,
      'icon-padding': 2,
      'symbol-sort-key': sortKey,
    },
  }))
}
