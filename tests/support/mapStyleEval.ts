// Evaluates a map layer's filter and properties for one feature with MapLibre's own expression
// engine, so tests check what the map will draw rather than how the style spells it.
import {
  Color,
  createPropertyExpression,
  featureFilter,
  latest,
  type LayerSpecification,
  type StylePropertySpecification,
} from '@maplibre/maplibre-gl-style-spec'
import type { MapColours } from '@/maps/vector/style/mapColours'

export interface TestFeature {
  geometry?: 'Point' | 'LineString' | 'Polygon'
  properties?: Record<string, unknown>
  sourceLayer?: string
}

const geometryTypes = { Point: 1, LineString: 2, Polygon: 3 } as const

const asFeature = (feature: TestFeature) => ({ type: geometryTypes[feature.geometry ?? 'Point'], properties: feature.properties ?? {} })

export function layerById(layers: readonly LayerSpecification[], id: string): LayerSpecification {
  const layer = layers.find((candidate) => candidate.id === id)
  if (!layer) throw new Error(`no layer ${id}`)
  return layer
}

/** Whether the layer draws the feature at the zoom: source layer, zoom range and filter. */
export function draws(layer: LayerSpecification, feature: TestFeature, zoom: number): boolean {
  if ('source-layer' in layer && feature.sourceLayer !== undefined && layer['source-layer'] !== feature.sourceLayer) return false
  if (layer.minzoom !== undefined && zoom < layer.minzoom) return false
  if (!('filter' in layer) || layer.filter === undefined) return true
  return featureFilter(layer.filter, `layers.${layer.id}.filter`).filter({ zoom }, asFeature(feature) as never)
}

/** The ids of the layers that draw the feature at the zoom, bottom to top. */
export function drawingLayers(layers: readonly LayerSpecification[], feature: TestFeature, zoom: number): string[] {
  return layers.filter((layer) => layer.type !== 'background' && draws(layer, feature, zoom)).map((layer) => layer.id)
}

/** A paint or layout property as the map computes it; colours come back as rgba() text, images as their names, paddings as their four values. */
export function evaluate(layer: LayerSpecification, property: string, feature: TestFeature = {}, zoom = 10, extra: { heatmapDensity?: number } = {}): unknown {
  const group = property in (latest[`paint_${layer.type}` as keyof typeof latest] as object) ? 'paint' : 'layout'
  const spec = (latest[`${group}_${layer.type}` as keyof typeof latest] as Record<string, StylePropertySpecification>)[property]
  const value = (layer as { paint?: Record<string, unknown>; layout?: Record<string, unknown> })[group]?.[property]
  // An unset property is the map's default.
  if (value === undefined) return spec.default
  // A constant array such as dashes is no expression to the parser.
  const input = Array.isArray(value) && typeof value[0] !== 'string' ? ['literal', value] : value
  const parsed = createPropertyExpression(input, `layers.${layer.id}.${group}.${property}`, spec)
  if (parsed.result !== 'success') throw new Error(`${layer.id} ${property}: ${parsed.value.map((error) => error.message).join('; ')}`)
  const result = parsed.value.evaluate({ zoom, heatmapDensity: extra.heatmapDensity } as never, asFeature(feature) as never)
  if (result instanceof Color) return result.toString()
  if (result && typeof result === 'object' && 'name' in result) return (result as { name: string }).name
  if (result && typeof result === 'object' && !Array.isArray(result) && 'values' in result) return (result as { values: unknown }).values
  return result
}

/** A CSS colour in the form `evaluate` answers colours. */
export const colour = (css: string) => Color.parse(css)!.toString()

// Every role its own colour, so a test sees which one a layer took.
export const testColours: MapColours = {
  water: '#010101',
  land: '#020202',
  border: '#030303',
  label: '#040404',
  ink: '#050505',
  marker: '#060606',
  markerInk: '#070707',
  selected: '#080808',
  measure: '#090909',
  halo: '#0a0a0a',
  heat: ['#100000', '#200000', '#300000', '#400000'],
  categories: { birth: '#000100', marriage: '#000200', migration: '#000300', death: '#000400', burial: '#000500', other: '#000600' },
  tracks: ['#000001', '#000002', '#000003', '#000004', '#000005', '#000006', '#000007', '#000008'],
  flow: '#0b0b0b',
}
