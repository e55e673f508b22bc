import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { createTreeEvents } from '@/tree/events/treeEvents'
import type { Row } from '@/tree/sql'
import { CommandBus } from '@/versions/CommandBus'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { clearCoordinates, dutchRegionName, geocodeOffline, geocodeOnline, setCoordinates } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const bus = () => new CommandBus(tree.db, createTreeEvents())

const place = (id: string, name: string, fields: Row = {}): Row => ({ id, name, parent_id: null, type: null, ...fields })
const manual = { latitude: 51.1, longitude: 4.1, geo_source: 'manual' }
const columns = (id: string) =>
  tree.db.query('SELECT latitude, longitude, geo_source, geo_precision, parent_id FROM places WHERE id = ?', [id]).then((rows) => rows[0])
const countries = () => tree.db.query("SELECT id, name FROM places WHERE type = 'country' ORDER BY name")

describe('coordinate commands', () => {
  it('keep manual coordinates from every automatic source, and let a manual value replace anything', async () => {
    await insertRows(tree.db, [['places', [place('m', 'Ede', manual), place('p', 'Elst', { latitude: 51.9, longitude: 5.8, geo_source: 'pdok' })]]])
    const b = bus()
    expect((await b.execute(setCoordinates, { id: 'm', latitude: 52, longitude: 5.6, source: 'gazetteer', country: 'nl' })).result).toBe(false)
    expect(await columns('m')).toMatchObject({ ...manual, parent_id: null })
    expect((await b.execute(geocodeOnline, { provider: 'nominatim', items: [{ placeId: 'm', latitude: 52, longitude: 5.6 }] })).result).toBe(0)
    expect((await b.execute(setCoordinates, { id: 'p', latitude: 51.92, longitude: 5.83, source: 'manual' })).result).toBe(true)
    expect(await columns('p')).toMatchObject({ latitude: 51.92, longitude: 5.83, geo_source: 'manual', geo_precision: null })
    // Manual may replace manual; the label carries the numbers as given.
    await b.execute(setCoordinates, { id: 'm', latitude: 52.04, longitude: 5.67, source: 'manual' })
    expect(await loggedLabels(tree.db)).toEqual(['Coördinaten gezet: 51.92, 5.83', 'Coördinaten gezet: 52.04, 5.67'])
    expect(await countries()).toEqual([])
  })

  it.each([
    ['an existing top-level place of that name, a country preferred', [place('n1', 'nederland'), place('n2', 'NEDERLAND', { type: 'country' })], 'n2'],
    ['an existing top-level place of that name', [place('n1', 'nederland')], 'n1'],
    ['a new place "Nederland" of type country', [place('w', 'Wereld'), place('sub', 'Nederland', { parent_id: 'w' })], 'new'],
  ])('hang a top-level "Ede" with the country nl under %s', async (_, others, expected) => {
    await insertRows(tree.db, [['places', [place('ede', 'Ede'), ...others]]])
    await bus().execute(setCoordinates, { id: 'ede', latitude: 52.04, longitude: 5.67, source: 'gazetteer', precision: 'locality', country: 'nl' })
    const { parent_id } = await columns('ede')
    if (expected !== 'new') expect(parent_id).toBe(expected)
    else expect(await tree.db.query('SELECT name, type, parent_id FROM places WHERE id = ?', [parent_id as string])).toEqual([{ name: 'Nederland', type: 'country', parent_id: null }])
  })

  it('give two Belgian places one new "België" in a run, and no parent where the name or a parent already says it', async () => {
    await insertRows(tree.db, [
      ['places', [place('gent', 'Gent'), place('brugge', 'Brugge'), place('ooh', 'Oosterhout (NB)'), place('nl', 'Nederland'), place('z', 'Zuid-Holland'), place('leiden', 'Leiden', { parent_id: 'z' })]],
    ])
    const items = [
      { placeId: 'gent', latitude: 51.05, longitude: 3.72, country: 'be' },
      { placeId: 'brugge', latitude: 51.21, longitude: 3.22, country: 'BE' },
      { placeId: 'ooh', latitude: 51.64, longitude: 4.86, country: 'nl' },
      { placeId: 'nl', latitude: 52.1, longitude: 5.3, country: 'nl' },
      { placeId: 'leiden', latitude: 52.16, longitude: 4.49, country: 'nl' },
    ]
    expect((await bus().execute(geocodeOffline, { items })).result).toBe(5)
    const [belgie] = await countries()
    expect(belgie).toMatchObject({ name: 'België' })
    expect((await countries()).length).toBe(1)
    expect([await columns('gent'), await columns('brugge')].map((c) => c.parent_id)).toEqual([belgie.id, belgie.id])
    expect([(await columns('ooh')).parent_id, (await columns('nl')).parent_id, (await columns('leiden')).parent_id]).toEqual([null, null, 'z'])
    expect(await columns('gent')).toMatchObject({ geo_source: 'gazetteer', geo_precision: 'locality' })
  })

  it('fail a whole run on one bad item or one missing place, and write nothing', async () => {
    await insertRows(tree.db, [['places', [place('a', 'Ede'), place('b', 'Elst')]]])
    const b = bus()
    const good = { placeId: 'a', latitude: 52, longitude: 5.6, country: 'nl' }
    await expect(b.execute(geocodeOffline, { items: [good, { placeId: 'b', latitude: 95, longitude: 5 }, good] })).rejects.toThrow('invalid coordinates: 95, 5')
    await expect(b.execute(geocodeOffline, { items: [good, { placeId: 'gone', latitude: 1, longitude: 1 }] })).rejects.toThrow('unknown place')
    await expect(b.execute(geocodeOnline, { provider: 'pdok', items: [{ placeId: 'a', latitude: 0, longitude: 180.5 }] })).rejects.toThrow('invalid coordinates: 0, 180.5')
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    await expect(b.execute(setCoordinates, { id: 'a', latitude: '52' as any, longitude: 5, source: 'manual' })).rejects.toThrow('invalid coordinates: 52, 5')
    // eslint-disable-next-line @typescript-eslint/no-explicit-any
    await expect(b.execute(geocodeOnline, { provider: 'google' as any, items: [] })).rejects.toThrow('unknown provider')
    await expect(b.execute(clearCoordinates, { id: 'gone' })).rejects.toThrow('unknown place')
    expect(await columns('a')).toMatchObject({ latitude: null, parent_id: null })
    expect(await countries()).toEqual([])
    expect(await loggedLabels(tree.db)).toEqual([])
  })

  it('count only the places written, log nothing for a run that wrote nothing, and clear manual values too', async () => {
    await insertRows(tree.db, [['places', [place('a', 'A', manual), place('b', 'B', manual), place('c', 'C'), place('d', 'D'), place('e', 'E')]]])
    const b = bus()
    const item = (placeId: string) => ({ placeId, latitude: 52, longitude: 5 })
    expect((await b.execute(geocodeOffline, { items: [item('a'), item('b')] })).result).toBe(0)
    expect((await b.execute(geocodeOffline, { items: ['a', 'b', 'c', 'd', 'e'].map(item) })).result).toBe(3)
    // Writing what a place already holds counts, but changes nothing.
    expect(await b.execute(geocodeOffline, { items: [item('c')] })).toMatchObject({ result: 1, changeCount: 0 })
    expect(await b.execute(geocodeOnline, { provider: 'pdok', items: [{ ...item('c'), precision: 'street' }] })).toMatchObject({ result: 1 })
    await b.execute(clearCoordinates, { id: 'a' })
    expect(await columns('a')).toMatchObject({ latitude: null, longitude: null, geo_source: null, geo_precision: null })
    expect(await loggedLabels(tree.db)).toEqual([
      'Coördinaten gezocht (offline): 3 plaatsen',
      'Coördinaten gezocht (online, pdok): 1 plaatsen',
      'Coördinaten gewist',
    ])
  })

  it.each([
    ['nl', 'Nederland'],
    ['BE', 'België'],
    ['de', 'Duitsland'],
    ['xy', null],
    ['', null],
    ['1', null],
  ])('name the region %s in Dutch: %s', (code, name) => expect(dutchRegionName(code)).toBe(name))
})
