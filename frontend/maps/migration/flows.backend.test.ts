import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { flowIndex } from './flowIndex'
import { loadMigrationFlows } from './flows'
import { flowsUpTo, type RouteFlows } from './routes'
import { approxDayNumber, loadMigrationTracks, type TrackFilter } from './tracks'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

// Spreading a flow reads its arc, so arcs are compared too.
const plain = (routes: RouteFlows) => ({ ...routes, flows: routes.flows.map((flow) => ({ ...flow })) })
const byFact = (a: { factId: string; personId: string }, b: { factId: string; personId: string }) => (a.factId + a.personId < b.factId + b.personId ? -1 : 1)

/** The flows from the database beside those the page builds from the tracks, at each year. */
async function bothWays(db: TreeDb, years: (number | null)[], filter: TrackFilter = {}, maximum = 5000) {
  const [tracks, flows] = await Promise.all([loadMigrationTracks(db, filter), loadMigrationFlows(db, filter)])
  const fromTracks = flowIndex(tracks)
  expect({ legCount: flows.legCount, firstYear: flows.firstYear, lastYear: flows.lastYear, moved: flows.moved, missing: flows.missing }).toEqual({
    legCount: tracks.legCount,
    firstYear: tracks.firstYear,
    lastYear: tracks.lastYear,
    moved: tracks.tracks.filter((track) => track.legs.length > 0).length,
    missing: tracks.missing,
  })
  expect([...flows.undated].sort(byFact)).toEqual([...tracks.undated].sort(byFact))
  for (const year of years) expect(plain(flowsUpTo(flows.index, year, maximum)), `year ${year}`).toEqual(plain(flowsUpTo(fromTracks, year, maximum)))
  return flows
}

// A small generator with a fixed seed, so a failure can be run again.
function random(seed: number): () => number {
  let state = seed
  return () => ((state = (state * 1103515245 + 12345) % 2147483648) / 2147483648)
}

function generatedTree(): [string, Row[]][] {
  const next = random(48)
  const pick = <T,>(list: readonly T[]) => list[Math.floor(next() * list.length)]
  const names = ['Amsterdam', 'amsterdam', 'Zwolle', 'Ürk', '𝔄lphen', 'Ｆullwidth', 'Leeuwarden', 'Sneek', 'Dokkum', 'Harlingen', 'Boston', 'Utica']
  const places: Row[] = names.map((name, i) => ({ id: `pl${i}`, name, latitude: 40 + i, longitude: -70 + i * 7 }))
  places.push({ id: 'nowhere', name: 'Ergens' }, { id: 'half', name: 'Half', latitude: 52 })
  const placeIds = places.map((place) => place.id as string)
  const types = ['BIRT', 'BAPM', 'CHR', 'RESI', 'MARR', 'EMIG', 'IMMI', 'DEAT', 'BURI', 'CREM', 'OCCU']
  const persons: Row[] = []
  const facts: Row[] = []
  const relationships: Row[] = []
  let order = 0
  const fact = (owner_type: string, owner_id: string) => {
    const year = 1700 + Math.floor(next() * 200)
    const dated = next()
    // Few distinct days, so that facts often share one and the same-day rank decides.
    const sort_date = dated < 0.5 ? approxDayNumber(year) + pick([0, 37, 38, 200]) : null
    const date1 = dated < 0.9 ? String(year) : pick(['', 'abt. 1800', null])
    facts.push({ id: `f${order}`, owner_type, owner_id, type: pick(types), place_id: pick(placeIds), date1, sort_date, sort_order: order++ })
  }
  for (let i = 0; i < 400; i++) {
    const id = `p${i}`
    persons.push({ id, living: i % 50 === 0 ? 1 : 0 })
    const count = Math.floor(next() * 7)
    for (let j = 0; j < count; j++) fact('person', id)
  }
  for (let i = 0; i < 100; i++) {
    relationships.push({ id: `r${i}`, person1_id: `p${i * 2}`, person2_id: i === 7 ? `p${i * 2}` : `p${i * 2 + 1}` })
    fact('relationship', `r${i}`)
  }
  return [['persons', persons], ['places', places], ['relationships', relationships], ['facts', facts]]
}

const place = (id: string, name: string, lat: number) => ({ id, name, latitude: lat, longitude: 5 })
const move = (id: string, person: string, type: string, placeId: string, date1: string, sort_date: number | null = null, sort_order = 0) => ({ id, owner_type: 'person', owner_id: person, type, place_id: placeId, date1, sort_date, sort_order })
const flowText = (routes: RouteFlows) => routes.flows.map((flow) => `${flow.from}>${flow.to} ${flow.persons}`)

describe('flows from the database', () => {
  it('are the flows the page builds from the tracks, on a generated tree', async () => {
    const rows = generatedTree()
    await insertRows(tree.db, rows)
    const years = [null, 1700, 1750, 1800, 1850, 1899]
    const flows = await bothWays(tree.db, years)
    expect(flows.legCount).toBeGreaterThan(300)
    expect(flows.missing.map((place) => place.id).sort()).toEqual(['half', 'nowhere'])
    // Fewer shown than there are: the cut at the maximum agrees as well.
    await bothWays(tree.db, years, { hideLiving: false, excludePersons: ['p1', 'p2'] }, 25)
    await bothWays(tree.db, [null], { scope: { kind: 'person', id: 'p14' } })
  })

  it.each([
    {
      name: 'a run of facts at one place makes one stop',
      facts: [move('b', 'p', 'BIRT', 'a', '1850'), move('r', 'p', 'RESI', 'a', '1860'), move('m', 'p', 'MARR', 'b', '1875'), move('u', 'p', 'BURI', 'b', '1900')],
      at: { null: ['A>B 1'], 1874: [], 1875: ['A>B 1'] },
    },
    {
      name: 'the two directions are two flows',
      facts: [move('b1', 'p', 'BIRT', 'a', '1850'), move('d1', 'p', 'DEAT', 'b', '1880'), move('b2', 'q', 'BIRT', 'a', '1851'), move('d2', 'q', 'DEAT', 'b', '1881'), move('b3', 's', 'BIRT', 'b', '1852'), move('d3', 's', 'DEAT', 'a', '1882')],
      at: { null: ['A>B 2', 'B>A 1'], 1880: ['A>B 1'], 1881: ['A>B 2'] },
    },
    {
      name: 'a person who makes a move twice counts once, from the first time',
      facts: [move('1', 'p', 'BIRT', 'a', '1850'), move('2', 'p', 'RESI', 'b', '1860'), move('3', 'p', 'RESI', 'a', '1870'), move('4', 'p', 'DEAT', 'b', '1880')],
      at: { null: ['A>B 1', 'B>A 1'], 1859: [], 1860: ['A>B 1'] },
    },
    {
      name: 'equal flows go by the start name in code-point order',
      facts: ['z', 'am', 'l'].flatMap((from, i) => [move(`b${i}`, `p${i}`, 'BIRT', from, '1850'), move(`d${i}`, `p${i}`, 'DEAT', 'b', '1880')]),
      at: { null: ['Amsterdam>B 1', 'Zwolle>B 1', 'amsterdam>B 1'] },
    },
    {
      name: 'birth before baptism, death before burial, a residence between them on the same day',
      facts: [
        move('bapm', 'p', 'BAPM', 'b', '1850', approxDayNumber(1850) + 100, 0),
        move('birt', 'p', 'BIRT', 'a', '1850', approxDayNumber(1850) + 100, 9),
        move('resi1', 'p', 'RESI', 'l', '1850', approxDayNumber(1850) + 100, 0),
        move('buri', 'p', 'BURI', 'z', '1900', approxDayNumber(1900) + 100, 0),
        move('deat', 'p', 'DEAT', 'b', '1900', approxDayNumber(1900) + 100, 9),
        move('resi2', 'p', 'RESI', 'a', '1900', approxDayNumber(1900) + 100, 0),
      ],
      at: { null: ['A>B 1', 'B>Zwolle 1', 'B>amsterdam 1', 'amsterdam>A 1'] },
    },
    {
      name: 'a year without a day comes before the dated facts of that year',
      facts: [move('d', 'p', 'RESI', 'b', '1850', approxDayNumber(1850) + 37), move('y', 'p', 'BIRT', 'a', '1850')],
      at: { null: ['A>B 1'] },
    },
  ])('$name', async ({ facts, at }) => {
    await insertRows(tree.db, [
      ['persons', ['p', 'q', 's', 'p0', 'p1', 'p2'].map((id) => ({ id, living: 0 }))],
      ['places', [place('a', 'A', 52), place('b', 'B', 53), place('z', 'Zwolle', 52.5), place('l', 'amsterdam', 52.4), place('am', 'Amsterdam', 52.3)]],
      ['facts', facts],
    ])
    const years = Object.keys(at).map((key) => (key === 'null' ? null : Number(key)))
    const flows = await bothWays(tree.db, years, {}, 5000)
    for (const year of years) expect(flowText(flowsUpTo(flows.index, year)), `year ${year}`).toEqual(at[String(year) as keyof typeof at])
  })
})
