import type { LayerSpecification } from '@maplibre/maplibre-gl-style-spec'
import { describe, expect, it } from 'vitest'
import { colour, drawingLayers, evaluate, layerById, type TestFeature } from '../../../../tests/support/mapStyleEval'
import { detailLayers } from './detailLayers'
import { onlineLayers } from './onlineLayers'
import { streetPalettes } from './streetPalettes'

const light = { earth: false, dark: false }
const detail = detailLayers('nl', light)
const online = onlineLayers('nl', light)
const ids = (layers: LayerSpecification[]) => layers.map((layer) => layer.id)

describe('the street layers', () => {
  it('stack the pack layers bottom to top', () => {
    expect(ids(detail)).toEqual([
      'd-earth', 'd-green', 'd-urban', 'd-water', 'd-waterway', 'd-building', 'd-rail', 'd-path',
      'd-case-minor', 'd-case-major', 'd-case-highway', 'd-road-minor', 'd-road-major', 'd-road-highway',
      'd-boundary', 'd-places-l', 'd-places-m', 'd-places-s',
    ])
  })

  it('stack the online layers bottom to top', () => {
    expect(ids(online)).toEqual([
      'o-land', 'o-green', 'o-urban', 'o-green-use', 'o-park', 'o-water', 'o-waterway', 'o-building', 'o-rail', 'o-path',
      'o-case-minor', 'o-case-major', 'o-case-highway', 'o-road-minor', 'o-road-major', 'o-road-highway',
      'o-boundary', 'o-places-l', 'o-places-m', 'o-places-s',
    ])
  })

  it('read only their own sources', () => {
    expect(new Set(detail.map((layer) => 'source' in layer && layer.source))).toEqual(new Set(['detail']))
    expect(new Set(online.map((layer) => 'source' in layer && layer.source))).toEqual(new Set(['online']))
  })

  const line = (sourceLayer: string, properties: Record<string, unknown>): TestFeature => ({ sourceLayer, geometry: 'LineString', properties })
  const area = (sourceLayer: string, properties: Record<string, unknown> = {}): TestFeature => ({ sourceLayer, geometry: 'Polygon', properties })
  const point = (sourceLayer: string, properties: Record<string, unknown>): TestFeature => ({ sourceLayer, geometry: 'Point', properties })

  it.each<[string, TestFeature, number, string[]]>([
    ['land', area('earth'), 3, ['d-earth']],
    ['a park', area('landuse', { kind: 'park' }), 10, ['d-green']],
    ['allotments', area('landuse', { kind: 'allotments' }), 10, ['d-green']],
    ['a military area', area('landuse', { kind: 'military' }), 10, ['d-urban']],
    ['farmland', area('landuse', { kind: 'farmland' }), 10, []],
    ['a lake', area('water', { kind: 'lake' }), 10, ['d-water']],
    ['a river', line('water', { kind: 'river' }), 10, ['d-waterway']],
    ['a building below zoom 13', area('buildings'), 12.9, []],
    ['a building at zoom 13', area('buildings'), 13, ['d-building']],
    ['a railway below zoom 9', line('roads', { kind: 'rail' }), 8.9, []],
    ['a railway at zoom 9', line('roads', { kind: 'rail' }), 9, ['d-rail']],
    ['a path at zoom 13', line('roads', { kind: 'path' }), 13, []],
    ['a path at zoom 14', line('roads', { kind: 'path' }), 14, ['d-path']],
    ['a motorway at zoom 6', line('roads', { kind: 'highway' }), 6, ['d-road-highway']],
    ['a motorway at zoom 9', line('roads', { kind: 'highway' }), 9, ['d-case-highway', 'd-road-highway']],
    ['a medium road at zoom 8', line('roads', { kind: 'medium_road' }), 8, ['d-road-major']],
    ['a major road at zoom 10', line('roads', { kind: 'major_road' }), 10, ['d-case-major', 'd-road-major']],
    ['a minor road at zoom 11', line('roads', { kind: 'minor_road' }), 11, ['d-road-minor']],
    ['another road at zoom 13', line('roads', { kind: 'other' }), 13, ['d-case-minor', 'd-road-minor']],
    ['a country border at zoom 6', line('boundaries', { kind: 'country', kind_detail: 2 }), 6, ['d-boundary']],
    ['a region border given as text', line('boundaries', { kind: 'region', kind_detail: '4' }), 8, ['d-boundary']],
    ['a county border', line('boundaries', { kind: 'county', kind_detail: 5 }), 8, []],
    ['a border without a level', line('boundaries', { kind: 'region' }), 8, []],
    ['a border below zoom 6', line('boundaries', { kind: 'country', kind_detail: 2 }), 5.9, []],
    ['a city at zoom 6', point('places', { kind: 'locality', kind_detail: 'city', name: 'Utrecht' }), 6, ['d-places-l']],
    ['a town at zoom 7', point('places', { kind: 'locality', kind_detail: 'town', name: 'Zeist' }), 7, []],
    ['a town at zoom 8', point('places', { kind: 'locality', kind_detail: 'town', name: 'Zeist' }), 8, ['d-places-m']],
    ['a hamlet at zoom 11', point('places', { kind: 'locality', kind_detail: 'hamlet', name: 'Oud' }), 11, ['d-places-s']],
    ['a neighbourhood', point('places', { kind: 'neighbourhood', kind_detail: 'suburb', name: 'Oost' }), 12, []],
    ['a city without a name', point('places', { kind: 'locality', kind_detail: 'city' }), 12, []],
  ])('the packs draw %s', (_name, feature, zoom, expected) => {
    expect(drawingLayers(detail, feature, zoom)).toEqual(expected)
  })

  it.each<[string, TestFeature, number, string[]]>([
    ['the square land layer', area('land'), 6, ['o-land']],
    ['wood', area('landcover', { class: 'wood' }), 10, ['o-green']],
    ['ice', area('landcover', { class: 'ice' }), 10, []],
    ['a quarry', area('landuse', { class: 'quarry' }), 10, ['o-urban']],
    ['a cemetery', area('landuse', { class: 'cemetery' }), 10, ['o-green-use']],
    ['a park', area('park', { class: 'nature_reserve' }), 10, ['o-park']],
    ['a lake', area('water', { class: 'lake' }), 10, ['o-water']],
    ['a canal', line('waterway', { class: 'canal' }), 10, ['o-waterway']],
    ['a building at zoom 13', area('building'), 13, ['o-building']],
    ['a railway at zoom 9', line('transportation', { class: 'rail' }), 9, ['o-rail']],
    ['a railway platform area', area('transportation', { class: 'rail' }), 9, []],
    ['a track at zoom 14', line('transportation', { class: 'track' }), 14, ['o-path']],
    ['a trunk road at zoom 9', line('transportation', { class: 'trunk' }), 9, ['o-case-highway', 'o-road-highway']],
    ['a tertiary road at zoom 10', line('transportation', { class: 'tertiary' }), 10, ['o-case-major', 'o-road-major']],
    ['a service road at zoom 13', line('transportation', { class: 'service' }), 13, ['o-case-minor', 'o-road-minor']],
    ['a square road area', area('transportation', { class: 'minor' }), 13, []],
    ['a country border', line('boundary', { admin_level: 2 }), 6, ['o-boundary']],
    ['a maritime border', line('boundary', { admin_level: 2, maritime: 1 }), 6, []],
    ['a province border', line('boundary', { admin_level: 4, maritime: 0 }), 6, ['o-boundary']],
    ['a municipal border', line('boundary', { admin_level: 8 }), 10, []],
    ['a border without a level', line('boundary', {}), 10, []],
    ['a city at zoom 6', point('place', { class: 'city', name: 'Utrecht' }), 6, ['o-places-l']],
    ['a suburb at zoom 11', point('place', { class: 'suburb', name: 'Oost' }), 11, ['o-places-s']],
    ['a village without a name', point('place', { class: 'village' }), 12, []],
  ])('the online tiles draw %s', (_name, feature, zoom, expected) => {
    expect(drawingLayers(online, feature, zoom)).toEqual(expected)
  })

  const fills = (layers: LayerSpecification[]) => layers.filter((layer) => layer.type === 'fill' && !layer.id.endsWith('building')).map((layer) => layer.id)

  it.each([
    ['packs', detailLayers, ['d-earth', 'd-green', 'd-urban', 'd-water']],
    ['online', onlineLayers, ['o-land', 'o-green', 'o-urban', 'o-green-use', 'o-park', 'o-water']],
  ] as const)('with the earth on, the %s fills are invisible at zoom 7 and fully drawn from zoom 9', (_name, build, expected) => {
    const layers = build('nl', { earth: true, dark: false })
    expect(fills(layers)).toEqual(expected)
    for (const id of expected) {
      expect([6, 7, 8, 9, 12].map((zoom) => evaluate(layerById(layers, id), 'fill-opacity', {}, zoom))).toEqual([0, 0, 0.5, 1, 1])
      expect(evaluate(layerById(build('nl', light), id), 'fill-opacity', {}, 3)).toBe(1)
    }
  })

  it('leaves antialiasing off only for the six online ground fills', () => {
    const antialiased = online.filter((layer) => layer.type === 'fill').map((layer) => [layer.id, evaluate(layer, 'fill-antialias')])
    expect(antialiased).toEqual([...fills(online).map((id) => [id, false]), ['o-building', true]])
  })

  it.each([
    ['light', false],
    ['dark', true],
  ] as const)('paint in the %s street palette', (name, dark) => {
    const palette = streetPalettes[name]
    for (const [layers, prefix] of [[detailLayers('nl', { earth: false, dark }), 'd'], [onlineLayers('nl', { earth: false, dark }), 'o']] as const) {
      const paint = (id: string, property: string) => evaluate(layerById(layers, `${prefix}-${id}`), property, { properties: { kind: 'country', admin_level: 2 } }, 14)
      expect({
        land: paint(prefix === 'd' ? 'earth' : 'land', 'fill-color'),
        green: paint('green', 'fill-color'),
        urban: paint('urban', 'fill-color'),
        water: paint('water', 'fill-color'),
        waterway: paint('waterway', 'line-color'),
        building: paint('building', 'fill-color'),
        rail: paint('rail', 'line-color'),
        path: paint('path', 'line-color'),
        casing: paint('case-major', 'line-color'),
        minor: paint('road-minor', 'line-color'),
        major: paint('road-major', 'line-color'),
        highway: paint('road-highway', 'line-color'),
        boundary: paint('boundary', 'line-color'),
      }).toEqual({
        land: colour(palette.land),
        green: colour(palette.green),
        urban: colour(palette.urban),
        water: colour(palette.water),
        waterway: colour(palette.water),
        building: colour(palette.building),
        rail: colour(palette.rail),
        path: colour(palette.casing),
        casing: colour(palette.casing),
        minor: colour(palette.road),
        major: colour(palette.road),
        highway: colour(palette.major),
        boundary: colour(palette.boundary),
      })
    }
  })

  it.each([
    ['d-boundary', detailLayers, { kind: 'country', kind_detail: 2 }, { kind: 'region', kind_detail: 4 }],
    ['o-boundary', onlineLayers, { admin_level: 2 }, { admin_level: 3 }],
  ] as const)('%s is white over the earth, 1.2 wide for countries and 0.8 for regions', (id, build, country, region) => {
    const boundary = layerById(build('nl', { earth: true, dark: false }), id)
    expect(evaluate(boundary, 'line-color')).toBe(colour('rgba(255,255,255,0.45)'))
    expect([evaluate(boundary, 'line-width', { properties: country }), evaluate(boundary, 'line-width', { properties: region })]).toEqual([1.2, 0.8])
    expect(evaluate(boundary, 'line-dasharray')).toEqual([3, 2])
  })

  it.each<[string, [number, number][]]>([
    ['highway', [[6, 0.6], [10, 1.6], [14, 4], [16, 9]]],
    ['major', [[7, 0.4], [10, 1], [14, 3.2], [16, 7]]],
    ['minor', [[11, 0.4], [14, 2], [16, 5]]],
  ])('give %s roads and their casings the same width at each stop', (group, stops) => {
    for (const layers of [detail, online]) {
      const road = layers.find((layer) => layer.id.endsWith(`road-${group}`))!
      const casing = layers.find((layer) => layer.id.endsWith(`case-${group}`))!
      for (const [zoom, width] of stops) {
        expect(evaluate(road, 'line-width', {}, zoom)).toBeCloseTo(width, 9)
        expect(evaluate(casing, 'line-gap-width', {}, zoom)).toBeCloseTo(width, 9)
      }
      expect(evaluate(casing, 'line-width')).toBe(1)
    }
    // Exponential with base 1.6 between the stops, not linear.
    const highway = layerById(detail, 'd-road-highway')
    expect(evaluate(highway, 'line-width', {}, 8)).toBeCloseTo(0.6 + (1.6 - 0.6) * (1.6 ** 2 - 1) / (1.6 ** 4 - 1), 9)
  })

  it.each([
    ['nl', { 'name:nl': 'Den Haag', 'name:en': 'The Hague', name: "'s-Gravenhage" }, 'Den Haag'],
    ['en', { 'name:nl': 'Den Haag', 'name:en': 'The Hague', name: "'s-Gravenhage" }, 'The Hague'],
    ['en', { name: 'Zwolle' }, 'Zwolle'],
    ['nl', { 'name:en': 'The Hague', name: "'s-Gravenhage" }, "'s-Gravenhage"],
  ] as const)('name places in %s, else by their own name', (language, names, shown) => {
    const detailCity = layerById(detailLayers(language, light), 'd-places-l')
    const onlineTown = layerById(onlineLayers(language, light), 'o-places-m')
    expect(evaluate(detailCity, 'icon-image', { properties: { kind: 'locality', kind_detail: 'city', ...names } })).toBe(`place:l:${shown}`)
    expect(evaluate(onlineTown, 'icon-image', { properties: { class: 'town', ...names } })).toBe(`place:m:${shown}`)
  })

  it('sort place names by their own rank, 20 when missing, and keep them apart', () => {
    const packCity = layerById(detail, 'd-places-l')
    const onlineCity = layerById(online, 'o-places-l')
    expect([evaluate(packCity, 'symbol-sort-key', { properties: { min_zoom: 3 } }), evaluate(packCity, 'symbol-sort-key')]).toEqual([3, 20])
    expect([evaluate(onlineCity, 'symbol-sort-key', { properties: { rank: 2 } }), evaluate(onlineCity, 'symbol-sort-key')]).toEqual([2, 20])
    for (const layer of [packCity, onlineCity]) expect([evaluate(layer, 'icon-allow-overlap'), evaluate(layer, 'icon-padding')]).toEqual([false, [2, 2, 2, 2]])
  })
})
