// The layers over the installed map packs, which follow the Protomaps tile scheme.
import type { ExpressionSpecification, LayerSpecification } from '@maplibre/maplibre-gl-style-spec'
import type { MapLanguage } from './mapStyle'
import { boundaryLayer, groundFill, isLine, isPolygon, levelOf, oneOf, paletteOf, placeLabelLayers, railAndPath, roadLayers, waterwayWidth } from './streetDrawing'
import type { PlaceSize, RoadGroup, StreetOptions, Tiles } from './streetDrawing'

const greenKinds = [
  'park', 'forest', 'wood', 'nature_reserve', 'grass', 'grassland', 'meadow', 'garden', 'golf_course',
  'recreation_ground', 'cemetery', 'grave_yard', 'village_green', 'allotments',
]
const urbanKinds = ['residential', 'industrial', 'commercial', 'retail', 'railway', 'military']
const roadKinds: Record<RoadGroup, string[]> = { highway: ['highway'], major: ['major_road', 'medium_road'], minor: ['minor_road', 'other'] }
const placeKinds: Record<PlaceSize, string[]> = { l: ['city'], m: ['town'], s: ['village', 'hamlet', 'suburb'] }

const tiles = (sourceLayer: string): Tiles => ({ prefix: 'd', source: 'detail', sourceLayer })

export function detailLayers(language: MapLanguage, options: StreetOptions): LayerSpecification[] {
  const palette = paletteOf(options)
  const fill = (id: string, sourceLayer: string, colour: string, filter?: ExpressionSpecification) => groundFill(tiles(sourceLayer), id, colour, { ...options, filter })
  return [
    fill('earth', 'earth', palette.land),
    fill('green', 'landuse', palette.green, oneOf('kind', greenKinds)),
    fill('urban', 'landuse', palette.urban, oneOf('kind', urbanKinds)),
    fill('water', 'water', palette.water, isPolygon),
    { id: 'd-waterway', type: 'line', source: 'detail', 'source-layer': 'water', filter: isLine, paint: { 'line-color': palette.water, 'line-width': waterwayWidth } },
    { id: 'd-building', type: 'fill', source: 'detail', 'source-layer': 'buildings', minzoom: 13, paint: { 'fill-color': palette.building, 'fill-opacity': 0.9 } },
    ...railAndPath(tiles('roads'), ['==', ['get', 'kind'], 'rail'], ['==', ['get', 'kind'], 'path'], palette),
    ...roadLayers(tiles('roads'), (group) => oneOf('kind', roadKinds[group]), options),
    boundaryLayer(tiles('boundaries'), ['<=', levelOf('kind_detail'), 4], ['==', ['get', 'kind'], 'country'], options),
    ...placeLabelLayers(
      tiles('places'),
      (size) => ['all', ['==', ['get', 'kind'], 'locality'], oneOf('kind_detail', placeKinds[size])],
      ['coalesce', ['get', 'min_zoom'], 20],
      language,
    ),
  ]
}
