import { describe, expect, it } from 'vitest'
import type { MapPlace } from '../../data/mapPlaces'
import { countryLabelPoints, placeFeatures } from './sourceData'

const place = (id: string, placeType: string | null): MapPlace => ({
  id, name: id, lat: 52.1, lon: 5.3, placeType, category: 'burial', total: 4, persons: 2, firstYear: null, lastYear: null, byType: { BURI: 4 },
})

describe('the source data', () => {
  it.each([
    ['cemetery', '†'],
    [null, ''],
    ['city', ''],
    ['constructor', ''],
    ['__proto__', ''],
  ])('a place of type %s carries the sign %j', (placeType, sign) => {
    expect(placeFeatures([place('p1', placeType)]).features).toEqual([
      { type: 'Feature', geometry: { type: 'Point', coordinates: [5.3, 52.1] }, properties: { id: 'p1', total: 4, category: 'burial', sign } },
    ])
  })

  it('puts a country label at its label point with all its properties', () => {
    const properties = { lx: 10.4, ly: 51.1, nl: 'Duitsland', en: 'Germany' }
    const country = { type: 'Feature' as const, geometry: { type: 'Polygon' as const, coordinates: [[[6, 47], [15, 47], [15, 55], [6, 47]] as [number, number][]] }, properties }
    expect(countryLabelPoints({ type: 'FeatureCollection', features: [country] }).features).toEqual([
      { type: 'Feature', geometry: { type: 'Point', coordinates: [10.4, 51.1] }, properties },
    ])
  })
})
