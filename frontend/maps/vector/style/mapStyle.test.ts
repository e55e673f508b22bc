import { validateStyleMin, type LayerSpecification, type StyleSpecification } from '@maplibre/maplibre-gl-style-spec'
import { describe, expect, it } from 'vitest'
import { colour, drawingLayers, evaluate, layerById, testColours } from '../../../../tests/support/mapStyleEval'
import { mapCategories, type MapMode } from '../../data/categories'
import { flowLineWidth } from '../../view/categoryStyles'
import { detailLayers } from './detailLayers'
import { layerVisibility } from './layerVisibility'
import { bordersMaxZoom, bordersOpacity, buildMapStyle, selectedPlaceFilter } from './mapStyle'
import { onlineLayers } from './onlineLayers'
import { detailSource, earthSource, onlineSource } from './tileSources'

const heat = { radius: 25, opacity: 0.8 }
const modes: MapMode[] = ['clusters', 'markers', 'heatmap']
const plain = buildMapStyle(testColours, 'nl', 'clusters', heat, { lines: false, globe: false, earth: false })
const withEarth = buildMapStyle(testColours, 'nl', 'clusters', heat, { lines: false, globe: true, earth: true })
const layer = (id: string, style: StyleSpecification = plain) => layerById(style.layers, id)

/** The style as the map ends up with it: the earth below the land, street layers below the borders. */
function fullStyle(style: StyleSpecification, earth: boolean): StyleSpecification {
  const layers: LayerSpecification[] = [...style.layers]
  layers.splice(1, 0, { id: 'earth', type: 'raster', source: 'earth', paint: { 'raster-opacity': 1, 'raster-fade-duration': 300 } })
  const borders = layers.findIndex((candidate) => candidate.id === 'borders')
  layers.splice(borders, 0, ...onlineLayers('nl', { earth, dark: false }), ...detailLayers('nl', { earth, dark: false }))
  return { ...style, sources: { ...style.sources, earth: earthSource('mapFile', 2), detail: detailSource(), online: onlineSource() }, layers }
}

describe('the map style', () => {
  it('stacks the base layers from the ocean up to the selection ring', () => {
    expect(plain.layers.map((each) => each.id)).toEqual([
      'water', 'land', 'borders', 'country-labels', 'heatmap', 'measure-line', 'route-glow', 'route-line', 'route-hit', 'route-stop',
      'clusters', 'cluster-count', 'place', 'place-flat', 'place-selected',
    ])
  })

  const variants: [string, StyleSpecification, boolean][] = [
    ['flat, clusters, no earth', plain, false],
    ['globe with the earth', withEarth, true],
    ...modes.flatMap((mode) => [true, false].map((lines): [string, StyleSpecification, boolean] => [`${mode}, lines ${lines}`, buildMapStyle(testColours, 'en', mode, heat, { lines, globe: false, earth: lines }), lines])),
  ]
  it.each(variants)('passes MapLibre’s own validation with the earth and street layers added: %s', (_name, style, earth) => {
    expect(validateStyleMin(style)).toEqual([])
    expect(validateStyleMin(fullStyle(style, earth))).toEqual([])
  })

  it('fetches nothing: no glyphs, no sprite, no text drawn by the map and only its own tile protocols', () => {
    const style = fullStyle(withEarth, true)
    expect(style.glyphs).toBeUndefined()
    expect(style.sprite).toBeUndefined()
    for (const each of style.layers) expect(Object.keys(('layout' in each && each.layout) || {}).filter((key) => key.startsWith('text-'))).toEqual([])
    const addresses = Object.values(style.sources).flatMap((source) => ('tiles' in source ? (source.tiles ?? []) : []).concat('url' in source && source.url ? [source.url] : []))
    expect(addresses).toEqual(['earth://{z}/{x}/{y}', 'detail://{z}/{x}/{y}', 'online://{z}/{x}/{y}'])
  })

  it('chooses the projection and draws a sky that fades out from zoom 4 to 6', () => {
    expect(plain.projection).toEqual({ type: 'mercator' })
    expect(withEarth.projection).toEqual({ type: 'globe' })
    expect(plain.sky).toEqual({ 'sky-color': '#0b2546', 'horizon-color': '#9cc7ff', 'atmosphere-blend': ['interpolate', ['linear'], ['zoom'], 4, 1, 6, 0] })
  })

  it('clusters the places and sums their totals, and keeps an unclustered copy', () => {
    expect(plain.sources.places).toMatchObject({ type: 'geojson', cluster: true, clusterRadius: 44, clusterMaxZoom: 11, clusterProperties: { total: ['+', ['get', 'total']] } })
    expect(plain.sources.placesFlat).not.toHaveProperty('cluster')
  })

  it.each([
    ['water', 'background-color', testColours.water, '#0b2546'],
    ['land', 'fill-color', testColours.land, testColours.land],
    ['land', 'fill-opacity', 1, 0],
    ['borders', 'line-color', testColours.border, 'rgba(255,255,255,0.4)'],
    ['route-glow', 'line-opacity', 0.25, 0.5],
  ])('%s %s is plain without the earth and changes with it', (id, property, without, withIt) => {
    const asDrawn = (value: unknown) => (typeof value === 'string' ? colour(value) : value)
    expect(evaluate(layer(id), property)).toEqual(asDrawn(without))
    expect(evaluate(layer(id, withEarth), property)).toEqual(asDrawn(withIt))
  })

  it('fades the borders out between zoom 5.5 and 6.5 only while street maps are in use', () => {
    const borders = { ...layer('borders'), paint: { 'line-opacity': bordersOpacity(true) } } as LayerSpecification
    expect([5.5, 6, 6.5].map((zoom) => evaluate(borders, 'line-opacity', {}, zoom))).toEqual([1, 0.5, 0])
    expect(evaluate(layer('borders'), 'line-opacity', {}, 12)).toBe(1)
  })

  it('stops drawing the borders where they have faded out, and draws them at every zoom without street maps', () => {
    const faded = { ...layer('borders'), paint: { 'line-opacity': bordersOpacity(true) } } as LayerSpecification
    expect(evaluate(faded, 'line-opacity', {}, 6.49)).toBeGreaterThan(0)
    expect(evaluate(faded, 'line-opacity', {}, bordersMaxZoom(true))).toBe(0)
    expect(bordersMaxZoom(true)).toBe(6.5)
    // Beyond the deepest zoom of the map, 16.
    expect(bordersMaxZoom(false)).toBeGreaterThan(16)
  })

  it('leaves out the layers that would draw nothing: the land over the earth, the measuring line until there is one', () => {
    expect([layer('land').layout?.visibility, layer('land', withEarth).layout?.visibility]).toEqual(['visible', 'none'])
    expect(layer('measure-line').layout?.visibility).toBe('none')
  })

  it.each([
    // total → cluster radius
    [49, 12],
    [50, 16],
    [499, 16],
    [500, 21],
    [4999, 21],
    [5000, 27],
  ])('a cluster of total %i has the radius %i', (total, radius) => {
    expect(evaluate(layer('clusters'), 'circle-radius', { properties: { total, point_count: 2 } })).toBe(radius)
  })

  it.each([
    [999, 'count:999'],
    [1000, 'count:1k'],
    [1500, 'count:1.5k'],
    [9999, 'count:10k'],
    [12345, 'count:12k'],
  ])('a cluster of %i asks for the image %s', (total, image) => {
    expect(evaluate(layer('cluster-count'), 'icon-image', { properties: { total, point_count: 2 } })).toBe(image)
  })

  it('draws clusters in the marker colour with a halo, and single places as pins sized by their total', () => {
    const clusters = layer('clusters')
    expect([evaluate(clusters, 'circle-color'), evaluate(clusters, 'circle-stroke-color'), evaluate(clusters, 'circle-opacity')]).toEqual([
      colour(testColours.marker), colour(testColours.halo), 0.85,
    ])
    const cemetery = { properties: { id: 'p1', total: 20, category: 'burial', sign: '†' } }
    for (const id of ['place', 'place-flat']) {
      expect(evaluate(layer(id), 'icon-image', cemetery)).toBe('pin:burial:†')
      expect([1, 20, 200, 110].map((total) => evaluate(layer(id), 'icon-size', { properties: { total } }))).toEqual([0.7, 1, 1.35, 1.175])
    }
    expect(evaluate(layer('place-flat'), 'symbol-sort-key', cemetery)).toBe(20)
  })

  it('splits the clustered source into clusters and single places', () => {
    const layers = plain.layers.filter((each) => 'source' in each && each.source === 'places')
    expect(drawingLayers(layers, { properties: { point_count: 3, total: 7 } }, 5)).toEqual(['clusters', 'cluster-count'])
    expect(drawingLayers(layers, { properties: { id: 'p1', total: 7, category: 'birth', sign: '' } }, 5)).toEqual(['place'])
  })

  it('rings only the selected place', () => {
    const ring = layer('place-selected')
    expect(drawingLayers([ring], { properties: { id: 'p1' } }, 5)).toEqual([])
    const selected = { ...ring, filter: selectedPlaceFilter('p1') } as LayerSpecification
    expect(drawingLayers([selected], { properties: { id: 'p1' } }, 5)).toEqual(['place-selected'])
    expect(drawingLayers([selected], { properties: { id: 'p2' } }, 5)).toEqual([])
    expect(evaluate(ring, 'circle-stroke-color')).toBe(colour(testColours.selected))
  })

  it('labels countries from zoom 2 in the language', () => {
    const country = { properties: { nl: 'Duitsland', en: 'Germany' } }
    expect(evaluate(layer('country-labels'), 'icon-image', country)).toBe('label:Duitsland')
    const english = buildMapStyle(testColours, 'en', 'clusters', heat, { lines: false, globe: false, earth: false })
    expect(evaluate(layer('country-labels', english), 'icon-image', country)).toBe('label:Germany')
    expect(layer('country-labels').minzoom).toBe(2)
  })

  it('weighs the heatmap by total and colours it by density in the heat colours', () => {
    const heatmap = layer('heatmap', buildMapStyle(testColours, 'nl', 'heatmap', { radius: 40, opacity: 0.5 }, { lines: false, globe: false, earth: false }))
    expect([0, 10, 20, 50].map((total) => evaluate(heatmap, 'heatmap-weight', { properties: { total } }))).toEqual([0, 0.5, 1, 1])
    expect([evaluate(heatmap, 'heatmap-radius'), evaluate(heatmap, 'heatmap-opacity')]).toEqual([40, 0.5])
    const at = (heatmapDensity: number) => evaluate(heatmap, 'heatmap-color', {}, 5, { heatmapDensity })
    expect([0, 0.15, 0.4, 0.7, 1].map(at)).toEqual(['rgba(0,0,0,0)', ...testColours.heat.map(colour)])
  })

  it('draws a track line in its track colour by index modulo 8 and a flow by its number of persons', () => {
    const line = layer('route-line')
    const glow = layer('route-glow')
    for (const c of [0, 3, 7, 8, 13]) {
      expect(evaluate(line, 'line-color', { geometry: 'LineString', properties: { c, w: 1 } })).toBe(colour(testColours.tracks[c % 8]))
      expect([evaluate(line, 'line-width', { properties: { c, w: 1 } }), evaluate(glow, 'line-width', { properties: { c, w: 1 } })]).toEqual([2, 5])
      expect(evaluate(line, 'line-opacity', { properties: { c, w: 1 } })).toBe(0.85)
    }
    for (const w of [0, 1, 2, 10, 200, 1e6]) {
      const flow = { properties: { c: -1, w } }
      expect(evaluate(line, 'line-width', flow)).toBeCloseTo(flowLineWidth(w), 9)
      expect(evaluate(glow, 'line-width', flow)).toBeCloseTo(Math.min(16, 4 + 1.6 * Math.log2(Math.max(1, w))), 9)
    }
    expect([evaluate(line, 'line-color', { properties: { c: -1, w: 3 } }), evaluate(line, 'line-opacity', { properties: { c: -1, w: 3 } })]).toEqual([colour(testColours.flow), 0.55])
  })

  it('draws route stops as small pins of their category and the measuring line dashed', () => {
    for (const category of mapCategories) expect(evaluate(layer('route-stop'), 'icon-image', { properties: { category } })).toBe(`pin:${category}:`)
    expect(evaluate(layer('route-stop'), 'icon-size')).toBe(0.75)
    expect([evaluate(layer('measure-line'), 'line-color'), evaluate(layer('measure-line'), 'line-dasharray')]).toEqual([colour(testColours.measure), [2, 1.5]])
  })

  it.each(modes.flatMap((mode) => [false, true].map((lines) => [mode, lines] as const)))('builds mode %s with lines %s visible as layerVisibility says', (mode, lines) => {
    const style = buildMapStyle(testColours, 'nl', mode, heat, { lines, globe: false, earth: false })
    for (const [id, visibility] of Object.entries(layerVisibility(mode, lines))) expect(layer(id, style).layout?.visibility).toBe(visibility)
  })
})

describe('layerVisibility', () => {
  const shown = (mode: MapMode, lines: boolean) =>
    Object.entries(layerVisibility(mode, lines))
      .filter(([, visibility]) => visibility === 'visible')
      .map(([id]) => id)

  it.each([
    ['clusters', ['clusters', 'cluster-count', 'place']],
    ['markers', ['place-flat']],
    ['heatmap', ['heatmap']],
  ] as const)('without lines, mode %s shows only its own layers', (mode, layers) => {
    expect(shown(mode, false)).toEqual(layers)
  })

  it.each(modes)('with lines on, mode %s shows the four route layers and no mode layer', (mode) => {
    expect(shown(mode, true)).toEqual(['route-glow', 'route-line', 'route-hit', 'route-stop'])
  })

  it('answers every mode and route layer', () => {
    expect(Object.keys(layerVisibility('markers', false)).sort()).toEqual(
      ['clusters', 'cluster-count', 'place', 'place-flat', 'heatmap', 'route-glow', 'route-line', 'route-hit', 'route-stop'].sort(),
    )
  })
})

describe('the tile sources', () => {
  it.each([
    ['mapFile', 1, { maxzoom: 8, tileSize: 256 }],
    ['mapFile', 1.5, { maxzoom: 8, tileSize: 128 }],
    ['mapFile', 2, { maxzoom: 8, tileSize: 128 }],
    ['image', 2, { maxzoom: 4, tileSize: 256 }],
  ] as const)('the earth from the %s at pixel ratio %s', (from, ratio, expected) => {
    expect(earthSource(from, ratio)).toEqual({ type: 'raster', tiles: ['earth://{z}/{x}/{y}'], ...expected })
  })

  it('reads packs to zoom 14 with their attribution and online tiles from zoom 6 to 14', () => {
    expect(detailSource()).toEqual({ type: 'vector', tiles: ['detail://{z}/{x}/{y}'], maxzoom: 14, attribution: '© OpenStreetMap, Protomaps' })
    expect(onlineSource()).toEqual({ type: 'vector', tiles: ['online://{z}/{x}/{y}'], minzoom: 6, maxzoom: 14 })
  })
})
