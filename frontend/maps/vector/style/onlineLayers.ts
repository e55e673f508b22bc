// The layers over the online tiles, which follow the OpenMapTiles scheme. The back end adds a
// square `land` layer to every tile, so the online map has a ground of its own.
import type { ExpressionSpecification, LayerSpecification } from '@maplibre/maplibre-gl-style-spec'
import type { MapLanguage } from './mapStyle'
import { boundaryLayer, groundFill, isLine, isPolygon, levelOf, oneOf, paletteOf, placeLabelLayers, railAndPath, roadLayers, waterwayWidth } from './streetDrawing'
import type { PlaceSize, RoadGroup, StreetOptions, Tiles } from './streetDrawing'

const roadClasses: Record<RoadGroup, string[]> = { highway: ['motorway', 'trunk'], major: ['primary', 'secondary', 'tertiary'], minor: ['minor', 'service'] }
const placeClasses: Record<PlaceSize, string[]> = { l: ['city'], m: ['town'], s: ['village', 'hamlet', 'suburb'] }

const tiles = (sourceLayer: string): Tiles => ({ prefix: 'o', source: 'online', sourceLayer })
const transportLine = (classes: string[]): ExpressionSpecification => ['all', isLine, oneOf('class', classes)]

export function onlineLayers(language: MapLanguage, options: StreetOptions): LayerSpecification[] {
  const palette = paletteOf(options)
  // Without antialiasing the ground fills meet without hairline seams at the tile edges.
  const ground = (id: string, sourceLayer: string, colour: string, filter?: ExpressionSpecification) =>
    groundFill(tiles(sourceLayer), id, colour, { ...options, filter, antialias: false })
  return [
    ground('land', 'land', palette.land),
    ground('green', 'landcover', palette.green, oneOf('class', ['grass', 'wood', 'wetland'])),
    ground('urban', 'landuse', palette.urban, oneOf('class', ['residential', 'suburb', 'commercial', 'industrial', 'retail', 'railway', 'military', 'quarry'])),
    ground('green-use', 'landuse', palette.green, oneOf('class', ['cemetery', 'pitch', 'playground', 'golf_course'])),
    ground('park', 'park', palette.green),
    ground('water', 'water', palette.water, isPolygon),
    { id: 'o-waterway', type: 'line', source: 'online', 'source-layer': 'waterway', paint: { 'line-color': palette.water, 'line-width': waterwayWidth } },
    { id: 'o-building', type: 'fill', source: 'online', 'source-layer': 'building', minzoom: 13, paint: { 'fill-color': palette.building, 'fill-opacity': 0.9 } },
    ...railAndPath(tiles('transportation'), transportLine(['rail']), transportLine(['path', 'track']), palette),
    ...roadLayers(tiles('transportation'), (group) => transportLine(roadClasses[group]), options),
    boundaryLayer(tiles('boundary'), ['all', ['<=', levelOf('admin_level'), 4], ['!=', ['get', 'maritime'], 1]], ['<=', levelOf('admin_level'), 2], options),
    ...placeLabelLayers(tiles('place'), (size) => oneOf('class', placeClasses[size]), ['coalesce', ['get', 'rank'], 20], language),
  ]
}
