import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { mapScopeQuery } from '../data/scopeQuery'
import { insertMixedMapTree } from '../testing/mixedMapTree'
import { routeLinesOrFlows, type RouteFlows } from './routes'
import { buildMigrationTracks, loadMigrationTracks, migrationFactTypes, type MigrationTrack, type MigrationTracks, type TrackFilter, type TrackRow } from './tracks'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

describe('loading migration tracks', () => {
  it('names the first 50 tracks, keeps 200 undated facts and leaves the living out', async () => {
    const ids = Array.from({ length: 60 }, (_, i) => `p${String(i).padStart(2, '0')}`)
    await insertRows(tree.db, [
      ['persons', [...ids.map((id) => ({ id, living: 0 })), { id: 'alive', living: 1 }]],
      ['names', ids.map((id) => ({ id: `n${id}`, person_id: id, given: id.toUpperCase(), is_primary: 1 }))],
      ['places', [{ id: 'a', name: 'Dokkum', latitude: 53.33, longitude: 6 }, { id: 'b', name: 'Sneek', latitude: 53.03, longitude: 5.66 }, { id: 'x', name: 'Ergens' }]],
      [
        'facts',
        [
          ...ids.flatMap((id, i) => [
            { id: `b${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', place_id: 'a', date1: String(1800 + i) },
            { id: `d${id}`, owner_type: 'person', owner_id: id, type: 'DEAT', place_id: 'b', date1: String(1870 + i) },
            { id: `o${id}`, owner_type: 'person', owner_id: id, type: 'OCCU', place_id: 'b', date1: String(1850 + i) },
          ]),
          ...Array.from({ length: 300 }, (_, i) => ({ id: `u${i}`, owner_type: 'person', owner_id: ids[i % 60], type: 'RESI', place_id: 'a' })),
          { id: 'lost', owner_type: 'person', owner_id: 'p00', type: 'RESI', place_id: 'x', date1: '1830' },
          { id: 'ba', owner_type: 'person', owner_id: 'alive', type: 'BIRT', place_id: 'b', date1: '1700' },
        ],
      ],
    ])
    const tracks = await loadMigrationTracks(tree.db)
    expect(tracks.tracks).toHaveLength(60)
    expect([tracks.legCount, tracks.firstYear, tracks.lastYear]).toEqual([60, 1800, 1929])
    expect(tracks.tracks[0]).toMatchObject({ personId: 'p00', name: 'P00' })
    expect(tracks.tracks[49].name).toBe('P49')
    expect(tracks.tracks.slice(50).map((t) => t.name)).toEqual(Array(10).fill(''))
    // Occupations make no stops; an undated residence only counts as undated.
    expect(tracks.tracks[0].stops.map((s) => s.type)).toEqual(['BIRT', 'DEAT'])
    expect(tracks.undated).toHaveLength(200)
    expect(tracks.undated[0].personName).toMatch(/^P\d\d$/)
    expect(tracks.missing).toEqual([{ id: 'x', name: 'Ergens', total: 1 }])

    const narrowed = await loadMigrationTracks(tree.db, { scope: { kind: 'person', id: 'p01' }, excludePersons: ['p02'] })
    expect(narrowed.tracks.map((t) => t.personId)).toEqual(['p01'])
    expect((await loadMigrationTracks(tree.db, { hideLiving: false })).tracks[0].personId).toBe('alive')
  })

  it("gives a couple's fact to each partner once, also where one person stands on both sides", async () => {
    await insertRows(tree.db, [
      ['persons', ['c1', 'c2', 's'].map((id) => ({ id, living: 0 }))],
      ['places', [{ id: 'a', name: 'Dokkum', latitude: 53.33, longitude: 6 }]],
      ['relationships', [{ id: 'couple', person1_id: 'c1', person2_id: 'c2' }, { id: 'self', person1_id: 's', person2_id: 's' }]],
      [
        'facts',
        [
          { id: 'm1', owner_type: 'relationship', owner_id: 'couple', type: 'MARR', place_id: 'a' },
          { id: 'm2', owner_type: 'relationship', owner_id: 'self', type: 'MARR', place_id: 'a' },
        ],
      ],
    ])
    const tracks = await loadMigrationTracks(tree.db)
    expect(tracks.undated.map((row) => [row.factId, row.personId]).sort()).toEqual([['m1', 'c1'], ['m1', 'c2'], ['m2', 's']])
  })
})

describe('the order and fact ids of loaded tracks', () => {
  it.each<[string, string[], string]>([
    ['plain ids, already in order', ['a1', 'a2', 'b1'], 'early'],
    ['ids whose byte order is not the locale order', ['B', 'a', 'é', 'e', 'Z'], 'early'],
    // UUIDs travel as bytes, which then set the order; they differ at the first byte and at the last.
    [
      'UUIDs',
      ['0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6c', 'ffffffff-ffff-ffff-ffff-ffffffffffff', '0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6b', '00000000-0000-0000-0000-000000000000'],
      '7fffffff-0000-7000-8000-000000000000',
    ],
  ])('puts the tracks of one year in the locale order of their ids, for %s, with the earlier year first', async (_, ids, early) => {
    await insertRows(tree.db, [
      ['persons', [...ids, early].map((id) => ({ id, living: 0 }))],
      ['places', [{ id: 'a', name: 'Dokkum', latitude: 53.33, longitude: 6 }, { id: 'b', name: 'Sneek', latitude: 53.03, longitude: 5.66 }]],
      [
        'facts',
        [
          ...ids.flatMap((id) => [
            { id: `b-${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', place_id: 'a', date1: '1850' },
            { id: `d-${id}`, owner_type: 'person', owner_id: id, type: 'DEAT', place_id: 'b', date1: '1900' },
          ]),
          { id: 'b-early', owner_type: 'person', owner_id: early, type: 'BIRT', place_id: 'b', date1: '1849' },
        ],
      ],
    ])
    const tracks = await loadMigrationTracks(tree.db)
    expect(tracks.tracks.map((track) => track.personId)).toEqual([early, ...[...ids].sort(new Intl.Collator().compare)])
    expect(tracks.tracks.map((track) => track.stops.length)).toEqual([1, ...ids.map(() => 2)])
  })

  it.each([
    ['whatever characters they hold', ['plain', 'with "quotes"', 'comma,and\\backslash', 'ünï\u00e7ode', '[]']],
    // UUIDs travel as bytes; every digit, at every place of a byte.
    [
      'when they are UUIDs',
      ['00000000-0000-0000-0000-000000000000', 'ffffffff-ffff-ffff-ffff-ffffffffffff', '01234567-89ab-cdef-0123-456789abcdef', 'fedcba98-7654-3210-fedc-ba9876543210', '0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6b'],
    ],
  ])('gives each stop its fact id, %s', async (_, factIds) => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p', living: 0 }]],
      ['places', factIds.map((_, i) => ({ id: `pl${i}`, name: `Plaats ${i}`, latitude: 50 + i, longitude: 5 }))],
      ['facts', factIds.map((id, i) => ({ id, owner_type: 'person', owner_id: 'p', type: 'RESI', place_id: `pl${i}`, date1: String(1850 + i) }))],
    ])
    const [track] = (await loadMigrationTracks(tree.db)).tracks
    expect(track.stops.map((stop) => stop.factId)).toEqual(factIds)
    expect(track.stops[1]).toEqual({ factId: factIds[1], type: 'RESI', placeId: 'pl1', name: 'Plaats 1', lat: 51, lon: 5, year: 1851 })
    expect(track.legs[0]).toMatchObject({ personId: 'p', track: 0, from: { factId: factIds[0] }, to: { factId: factIds[1] } })
  })

  // Names beyond ASCII are cut from their bytes one by one, others from one text.
  it.each([
    ['whatever characters they hold', ['plain', 'with "quotes"', 'comma,and\\backslash', 'ünï\u00e7ode', '[]'], ['Ljouwert', 'Fryslân', '"Snits"', '', 'Dokkum, Fr.']],
    [
      'when they are UUIDs',
      ['00000000-0000-0000-0000-000000000000', 'ffffffff-ffff-ffff-ffff-ffffffffffff', '01234567-89ab-cdef-0123-456789abcdef', 'fedcba98-7654-3210-fedc-ba9876543210', '0190a3b4-5c6d-7e8f-9a0b-1c2d3e4f5a6b'],
      ['Leeuwarden', 'Sneek', '', 'Dokkum', 'Harlingen'],
    ],
  ])('gives each stop its place and each flow its ends, ids and names %s', async (_, placeIds, names) => {
    // Coordinates to their last bit, whole ones and below zero.
    const coordinates = [[53.201233, 5.799913], [52.9, -0.1], [0, 0], [-33.868820000000004, 151.209295], [1e-7, 179.99999999999997]]
    await insertRows(tree.db, [
      ['persons', [{ id: 'p', living: 0 }, { id: 'q', living: 0 }]],
      ['places', placeIds.map((id, i) => ({ id, name: names[i], latitude: coordinates[i][0], longitude: coordinates[i][1] }))],
      // Two persons on one way: its moves are more than its flows.
      ['facts', ['p', 'q'].flatMap((person) => placeIds.map((id, i) => ({ id: `${person}${i}`, owner_type: 'person', owner_id: person, type: 'RESI', place_id: id, date1: String(1850 + i) })))],
    ])
    const loaded = await loadMigrationTracks(tree.db)
    const places = placeIds.map((placeId, i) => ({ placeId, name: names[i], lat: coordinates[i][0], lon: coordinates[i][1] }))
    expect(loaded.tracks[0].stops.map(({ placeId, name, lat, lon }) => ({ placeId, name, lat, lon }))).toEqual(places)
    // Above the lines' limit the flows read their ends from the places, not from the stops.
    const { flows } = routeLinesOrFlows(loaded, null, loaded.legCount - 1) as RouteFlows
    const ends = (list: string[][]) => list.map((end) => JSON.stringify(end)).sort()
    expect(ends(flows.map((flow) => [flow.fromId, flow.from, flow.toId, flow.to]))).toEqual(ends(places.slice(1).map((to, i) => [places[i].placeId, places[i].name, to.placeId, to.name])))
  })
})

/** The tracks as read with every column of a row joined in by one statement. */
async function tracksFromWideRows(filter: TrackFilter): Promise<ReturnType<typeof buildMigrationTracks>> {
  const scope = await mapScopeQuery(tree.db, { ...filter, types: migrationFactTypes }, {})
  const rows = await tree.db.query<TrackRow>(
    `${scope.sql}SELECT k.fid, k.type, k.pid, k.year, f.sort_date, f.sort_order, p.id AS place_id, p.name AS place_name, p.latitude, p.longitude ` +
      'FROM kept k JOIN facts f ON f.id = k.fid JOIN places p ON p.id = k.place_id',
    scope.params,
  )
  return buildMigrationTracks(rows)
}

/** What a flow shows: its places, width, first year, length and line. */
function shownFlows(tracks: MigrationTracks, year: number | null, maximum: number) {
  const routes = routeLinesOrFlows(tracks, year, maximum) as RouteFlows
  expect(routes.kind).toBe('flows')
  return { flowCount: routes.flowCount, legs: routes.legs, flows: routes.flows.map((f) => [f.fromId, f.toId, f.from, f.to, f.persons, f.firstYear, f.km, f.coords]) }
}

/** A tree of persons each born, living and dying at three of a few places, so that many move along the same ways. */
async function insertMovingTree(persons: number): Promise<void> {
  const places = Array.from({ length: 40 }, (_, i) => ({ id: `w${i}`, name: `Plaats ${i % 30}`, latitude: 43 + (i * 53) % 14, longitude: -4 + (i * 97) % 20 }))
  let seed = 3
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
  const facts = Array.from({ length: persons }, (_, i) => {
    const born = 1700 + next(200)
    return [
      ['BIRT', next(40), born],
      ['RESI', next(40), born + 25],
      ['DEAT', next(40), born + 70],
    ].map(([type, place, year]) => ({ id: `f${type}${i}`, owner_type: 'person', owner_id: `m${i}`, type, date1: String(year), place_id: `w${place}` }))
  })
  await insertRows(tree.db, [
    ['persons', Array.from({ length: persons }, (_, i) => ({ id: `m${i}`, living: 0 }))],
    ['places', places],
    ['facts', facts.flat()],
  ])
}

describe('the read of migration tracks on a generated tree', () => {
  it.each<[string, TrackFilter]>([
    ['the whole tree', {}],
    ['the living rule off and persons switched off', { hideLiving: false, excludePersons: ['g0', 'g3'] }],
    ['one person', { scope: { kind: 'person', id: 'g2' } }],
    ['an empty group', { scope: { kind: 'group', id: 'none' } }],
  ])('gives the tracks and flows that one wide statement gives, for %s', async (_, filter) => {
    await insertMixedMapTree(tree.db)
    const loaded = await loadMigrationTracks(tree.db, filter)
    const wide = await tracksFromWideRows(filter)
    // A loaded track makes its stops and legs when they are read, so they are read here.
    const unnamed = (list: MigrationTrack[]) => list.map(({ personId, stops, legs, moves }) => ({ personId, stops, legs, moves }))
    expect(unnamed(loaded.tracks)).toEqual(unnamed(wide.tracks))
    expect(loaded.tracks.length).toBeGreaterThan(filter.scope ? -1 : 100)
    expect([loaded.legCount, loaded.firstYear, loaded.lastYear, loaded.missing]).toEqual([wide.legCount, wide.firstYear, wide.lastYear, wide.missing])
    const facts = (list: { factId: string; personId: string }[]) => list.map((row) => `${row.factId} ${row.personId}`).sort()
    expect(facts(loaded.undated)).toEqual(facts(wide.undated))
    if (loaded.legCount < 2) return
    for (const year of [null, 1800, 1900]) expect(shownFlows(loaded, year, loaded.legCount - 1)).toEqual(shownFlows(wide, year, loaded.legCount - 1))
    expect(shownFlows(loaded, null, 0).flowCount).toBeGreaterThan(filter.scope ? 0 : 100)
  })

  // Place numbers travel in 16 bits up to 65,536 places and in 32 above: two persons
  // take turns at each place, in the order of the places.
  it.each([65_536, 65_537])('gives each stop its own place on %i places', async (count) => {
    const place = (i: number) => ({ id: `pl${i}`, name: `Plaats ${i}`, latitude: 40 + (i % 20), longitude: (i % 30) - 10 })
    await insertRows(tree.db, [['persons', [{ id: 'p', living: 0 }, { id: 'q', living: 0 }]]])
    // So many rows are made by the statements themselves: one insert each takes long.
    const numbers = 'WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) '
    await tree.db.executeBatch([
      { sql: `${numbers}INSERT INTO places (id, name, latitude, longitude) SELECT 'pl' || i, 'Plaats ' || i, 40 + i % 20, i % 30 - 10 FROM n`, params: [count] },
      {
        sql:
          `${numbers}INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) ` +
          "SELECT 'f' || i, 'person', CASE i % 2 WHEN 0 THEN 'p' ELSE 'q' END, 'RESI', 'exact', CAST(1000 + i / 8 AS TEXT), 'pl' || i, '2026-01-01', '2026-01-01' FROM n",
        params: [count],
      },
    ])
    const shown = (stops: { placeId: string; name: string; lat: number; lon: number; year: number }[]) => stops.map((stop) => `${stop.placeId} ${stop.name} ${stop.lat} ${stop.lon} ${stop.year}`).join('\n')
    const expected = (person: number) =>
      shown(Array.from({ length: Math.ceil((count - person) / 2) }, (_, k) => 2 * k + person).map((i) => ({ ...place(i), placeId: `pl${i}`, lat: place(i).latitude, lon: place(i).longitude, year: 1000 + Math.floor(i / 8) })))
    const { tracks } = await loadMigrationTracks(tree.db)
    expect(tracks.map((track) => track.personId)).toEqual(['p', 'q'])
    expect(shown(tracks[0].stops)).toBe(expected(0))
    expect(shown(tracks[1].stops)).toBe(expected(1))
  })

  it('gives the flows of more than 5000 moves that one wide statement gives: widths, order and ties', async () => {
    await insertMovingTree(3200)
    const loaded = await loadMigrationTracks(tree.db)
    const wide = await tracksFromWideRows({})
    expect(loaded.legCount).toBeGreaterThan(5000)
    // A flow read from the loaded places keeps its arc from year to year, so the map projects it once.
    const arcs = (year: number) => new Map((routeLinesOrFlows(loaded, year) as RouteFlows).flows.map((flow) => [`${flow.fromId} ${flow.toId}`, flow.coords]))
    const early = arcs(1850)
    const kept = [...arcs(1950)].filter(([key]) => early.has(key))
    expect(kept.length).toBeGreaterThan(0)
    for (const [key, arc] of kept) expect(arc).toBe(early.get(key))
    for (const year of [null, 1850, 1950]) {
      const flows = shownFlows(loaded, year, 5000)
      expect(flows).toEqual(shownFlows(wide, year, 5000))
      // Places share names, so equal widths fall to names and then to the first-seen order.
      expect(new Set(flows.flows.map((f) => f[4])).size).toBeGreaterThan(1)
    }
  })
})
