import { describe, expect, it } from 'vitest'
import { candidateRegions } from './candidates'
import { isValidCoordinate, parseCoordinates } from './coordinates'
import type { GazetteerCandidate, GazetteerClient, GazetteerPlace } from './gazetteerClient'
import { matchPlacesOffline } from './matchPlacesOffline'
import { normalizePlaceName, splitPlaceName } from './placeNames'

interface Place {
  id: string
  name: string
  parent_id?: string | null
  type?: string | null
  latitude?: number | null
  longitude?: number | null
  geo_source?: string | null
}

let nextId = 1
function candidate(key: string, name: string, country: string, fields: Partial<GazetteerCandidate> = {}): GazetteerPlace {
  return { key, id: nextId++, name, country, admin1: null, admin2: null, latitude: 52, longitude: 5, population: 1000, ...fields }
}

/** A tree of places and a gazetteer that answers from a list and notes every lookup. */
function world(places: Place[], gazetteerPlaces: GazetteerPlace[]) {
  const lookups: string[][] = []
  const db = {
    query: async () => places.map((p) => ({ parent_id: null, type: null, latitude: null, longitude: null, geo_source: null, ...p })),
  }
  const gazetteer: GazetteerClient = {
    lookup: async (keys) => {
      lookups.push([...keys])
      return gazetteerPlaces.filter((p) => keys.includes(p.key))
    },
    info: async () => ({ edition: 't', entries: gazetteerPlaces.length, source: 'test', license: 'CC-BY' }),
  }
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  const run = (placeIds?: string[]) => matchPlacesOffline(db as any, gazetteer, placeIds ? { placeIds } : {})
  return { run, lookups }
}

describe('place names', () => {
  it.each([
    ['Sint-Michielsgestel', 'sint michielsgestel'],
    ['St. Michielsgestel', 'sint michielsgestel'],
    ["'s-Gravenhage", 's gravenhage'],
    ['Curaçao', 'curacao'],
    ['Straße Ærø', 'strasse aerø'],
    ['Stein', 'stein'],
    [' -- () ', ''],
  ])('%s has the key "%s"', (text, key) => expect(normalizePlaceName(text)).toBe(key))

  it.each([
    ['Leiden (Zuid-Holland), Nederland', 'Leiden', ['Zuid-Holland', 'Nederland']],
    ['(onbekend)', '(onbekend)', []],
    ['Oosterhout  (NB) ', 'Oosterhout', ['NB']],
    ['Breda, , Noord-Brabant', 'Breda', ['Noord-Brabant']],
    ['', '', []],
  ])('%s splits into %s and %j', (text, name, context) => expect(splitPlaceName(text)).toEqual({ name, context }))

  it('gives a candidate its own country’s province only', () => {
    const venlo = candidate('venlo', 'Venlo', 'NL', { admin1: 'Limburg', admin2: 'Gemeente Venlo' })
    const hasselt = candidate('hasselt', 'Hasselt', 'BE', { admin1: 'Limburg' })
    expect([...candidateRegions(venlo)]).toEqual(['nl', 'nl-li', 'venlo'])
    expect([...candidateRegions(hasselt)]).toEqual(['be', 'be-vli'])
  })
})

describe('coordinates', () => {
  it.each([
    ['52,1 5,3', [52.1, 5.3]],
    ['52.1; 5.3', [52.1, 5.3]],
    ['52.1, 5.3', [52.1, 5.3]],
    ['52.1,5.3', [52.1, 5.3]],
    [' -33.9 ;18.4 ', [-33.9, 18.4]],
    ['90 180', [90, 180]],
    ['52,1,5,3', null],
    ['52.1,5', null],
    ['91 5', null],
    ['52 181', null],
    ['52.1', null],
    ['noord 5', null],
  ])('%s reads as %j', (text, pair) => expect(parseCoordinates(text)).toEqual(pair))

  it.each([
    [90, 180, true],
    [-90, -180, true],
    [90.0001, 0, false],
    [0, -180.0001, false],
    [Number.NaN, 0, false],
    [0, Infinity, false],
    ['52', 5, false],
  ])('(%s, %s) valid: %s', (lat, lon, valid) => expect(isValidCoordinate(lat, lon)).toBe(valid))
})

describe('offline matching', () => {
  it('looks an island up under its capital, with the island’s country as context', async () => {
    const aruba = candidate('oranjestad', 'Oranjestad', 'AW', { population: 30000 })
    const statia = candidate('oranjestad', 'Oranjestad', 'BQ', { population: 1000 })
    const { run, lookups } = world([{ id: 'a', name: 'Aruba' }], [statia, aruba])
    const [match] = await run()
    expect(lookups).toEqual([['oranjestad']])
    expect(match).toMatchObject({ placeId: 'a', path: 'Aruba', status: 'exact', choice: { country: 'AW' } })
  })

  it('keeps the candidates in the province a bracketed context names', async () => {
    const brabant = candidate('oosterhout', 'Oosterhout', 'NL', { admin1: 'Noord-Brabant', population: 50000 })
    const gelderland = candidate('oosterhout', 'Oosterhout', 'NL', { admin1: 'Gelderland', population: 2000 })
    const one = world([{ id: 'o', name: 'Oosterhout (Noord-Brabant)' }], [gelderland, brabant])
    expect(await one.run()).toEqual([{ placeId: 'o', path: 'Oosterhout (Noord-Brabant)', status: 'exact', candidates: [expect.objectContaining({ id: brabant.id })], choice: expect.objectContaining({ id: brabant.id }) }])
    const twin = candidate('oosterhout', 'Oosterhout', 'NL', { admin1: 'Noord-Brabant', admin2: 'Gemeente Elders', population: 10 })
    const two = world([{ id: 'o', name: 'Oosterhout (Noord-Brabant)' }], [gelderland, brabant, twin])
    expect((await two.run())[0]).toMatchObject({ status: 'ambiguous', choice: null, candidates: [{ id: brabant.id }, { id: twin.id }] })
  })

  it('takes the context of ancestors and the home countries when nothing else decides', async () => {
    const nl = candidate('venray', 'Venray', 'NL', { population: 10 })
    const de = candidate('venray', 'Venray', 'DE', { population: 90000 })
    const nlToo = candidate('hengelo', 'Hengelo', 'NL', { admin1: 'Overijssel' })
    const nlGld = candidate('hengelo', 'Hengelo', 'NL', { admin1: 'Gelderland' })
    const { run } = world(
      [
        { id: 'nl', name: 'Nederland', type: 'country' },
        { id: 'ge', name: 'Gelderland', parent_id: 'nl' },
        { id: 'v', name: 'Venray' },
        { id: 'h', name: 'Hengelo', parent_id: 'ge' },
        { id: 'x', name: 'Hengelo, Frankrijk' },
      ],
      [de, nl, nlToo, nlGld],
    )
    const byId = Object.fromEntries((await run()).map((m) => [m.placeId, m]))
    expect(Object.keys(byId)).toEqual(['v', 'h', 'x'])
    expect(byId.v).toMatchObject({ status: 'exact', candidates: [{ id: nl.id }] })
    expect(byId.h).toMatchObject({ status: 'exact', path: 'Hengelo, Gelderland, Nederland', candidates: [{ id: nlGld.id }] })
    // A context that fits none of them leaves every candidate open.
    expect(byId.x).toMatchObject({ status: 'ambiguous', candidates: [{ id: nlToo.id }, { id: nlGld.id }] })
  })

  it('chooses the places that need coordinates, or exactly the ones asked for', async () => {
    const places: Place[] = [
      { id: 'lim', name: 'Limburg' },
      { id: 'town', name: 'Stein', parent_id: 'lim' },
      { id: 'lone', name: 'Limburg', parent_id: 'dl' },
      { id: 'dl', name: 'Duitsland', type: 'country' },
      { id: 'zh', name: 'Zuid-Holland', type: 'province' },
      { id: 'man', name: 'Delft', geo_source: 'manual' },
      { id: 'set', name: 'Gouda', latitude: 52, longitude: 4.7 },
      { id: 'half', name: 'Lisse', latitude: 52 },
      { id: 'dots', name: '...' },
    ]
    const { run } = world(places, [candidate('delft', 'Delft', 'NL')])
    expect((await run()).map((m) => m.placeId)).toEqual(['town', 'lone', 'half', 'dots'])
    const asked = await run(['man', 'missing', 'set'])
    expect(asked.map((m) => [m.placeId, m.status])).toEqual([['man', 'exact'], ['set', 'none']])
    expect((await run(['dots']))[0]).toMatchObject({ status: 'none', candidates: [], choice: null })
  })

  it('answers at most ten candidates, best first', async () => {
    const many = Array.from({ length: 12 }, (_, i) => candidate('berg', 'Berg', 'DE', { population: i }))
    const [match] = (await world([{ id: 'b', name: 'Berg' }], many).run())
    expect(match.candidates.map((c) => c.population)).toEqual([11, 10, 9, 8, 7, 6, 5, 4, 3, 2])
  })

  it('asks every key once, 500 at a time', async () => {
    const places = Array.from({ length: 1300 }, (_, i) => ({ id: `p${i}`, name: `Plaats ${i % 1200}` }))
    const { run, lookups } = world(places, [])
    await run()
    expect(lookups.map((keys) => keys.length)).toEqual([500, 500, 200])
    expect(new Set(lookups.flat()).size).toBe(1200)
  })

  it('ends with the gazetteer’s error and no partial list', async () => {
    const db = { query: async () => [{ id: 'a', name: 'Ede', parent_id: null }] }
    const failing: GazetteerClient = {
      lookup: async () => Promise.reject(new Error('gazetteer: no gazetteer file in the app resources')),
      info: async () => Promise.reject(new Error('unused')),
    }
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    await expect(matchPlacesOffline(db as any, failing)).rejects.toThrow('gazetteer: no gazetteer file in the app resources')
  })
})
