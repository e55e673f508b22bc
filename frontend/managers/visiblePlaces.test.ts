import { describe, expect, it } from 'vitest'
import type { PlaceView } from '@/records/places/queries/listPlaces'
import { coordinateText, visiblePlaces } from './visiblePlaces'

function place(id: string, path: string): PlaceView {
  return {
    id,
    name: path.split(', ')[0]!,
    parentId: null,
    type: null,
    sortAs: null,
    path,
    factCount: 0,
    latitude: null,
    longitude: null,
    geoSource: null,
    geoPrecision: null,
  }
}

const places = [
  place('a', 'Amsterdam, Noord-Holland, Nederland'),
  place('h', 'Haarlem, Noord-Holland, Nederland'),
  place('n', 'Noord-Holland, Nederland'),
  place('z', 'Zwolle, Overijssel, Nederland'),
  place('d', 'Den Haag, Zuid-Holland, Nederland'),
  place('nl', 'Nederland'),
  place('e1', 'Ede'),
  place('e2', 'ede'),
  place('e3', 'Édé'),
]

const ids = (list: PlaceView[]) => list.map((p) => p.id)

describe('visiblePlaces', () => {
  it('keeps every place under a province when filtering on its name, whatever the case and blanks', () => {
    for (const filter of ['noord-holland', '  NOORD-HOLLAND ']) expect(ids(visiblePlaces(places, filter))).toEqual(['a', 'h', 'n'])
  })

  it('matches a plain substring: accents count, the wildcard signs of SQL do not', () => {
    expect(ids(visiblePlaces(places, 'ede'))).toEqual(['a', 'd', 'e1', 'e2', 'h', 'nl', 'n', 'z'])
    expect(ids(visiblePlaces(places, 'édé'))).toEqual(['e3'])
    expect(visiblePlaces(places, '%')).toEqual([])
  })

  it('sorts by path ignoring case and accents; equal paths keep the order they came in', () => {
    expect(ids(visiblePlaces(places, ''))).toEqual(['a', 'd', 'e1', 'e2', 'e3', 'h', 'nl', 'n', 'z'])
    expect(ids(visiblePlaces([place('e2', 'ede'), place('e1', 'Ede')], ''))).toEqual(['e2', 'e1'])
  })

  it('leaves the list it was given as it was', () => {
    const given = [place('b', 'B'), place('a', 'A')]
    visiblePlaces(given, '')
    expect(ids(given)).toEqual(['b', 'a'])
  })
})

describe('coordinateText', () => {
  it('gives four decimals with a point', () => {
    expect(coordinateText(52.37, 4.9)).toBe('52.3700, 4.9000')
    expect(coordinateText(-33.86786, 151.20732)).toBe('-33.8679, 151.2073')
  })
})
