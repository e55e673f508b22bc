import { describe, expect, it } from 'vitest'
import { approxDayNumber, buildMigrationTracks, personIdOrder, sameDayRank, type TrackRow } from './tracks'
import { legProgress, routeLinesOrFlows, routesToGeoJson, type RouteFlows, type RouteLines } from './routes'

const coords: Record<string, [number, number]> = { A: [52.37, 4.9], B: [53.2, 5.8], C: [51.9, 4.5], Z: [52.5, 6.1], a: [50, 5] }
const names: Record<string, string> = { A: 'Amsterdam', B: 'Leeuwarden', C: 'Rotterdam', Z: 'Zwolle', a: 'amsterdam' }

let n = 0
function row(pid: string, type: string, place: string, year: number | null, sortDate: number | null = null, sortOrder = 0): TrackRow {
  const [lat, lon] = coords[place] ?? [null, null]
  return { fid: `f${n++}`, type, pid, year, sort_date: sortDate, sort_order: sortOrder, place_id: place, place_name: names[place] ?? place, latitude: lat, longitude: lon }
}

const stopsOf = (rows: TrackRow[]) => buildMigrationTracks(rows).tracks.map((t) => t.stops.map((s) => `${s.name} ${s.type} ${s.year}`))

describe('migration tracks', () => {
  it('makes one stop per run of facts at one place', () => {
    const tracks = buildMigrationTracks([row('p', 'BIRT', 'A', 1850), row('p', 'RESI', 'A', 1860), row('p', 'MARR', 'B', 1875), row('p', 'BURI', 'B', 1900)])
    expect(tracks.tracks[0].stops.map((s) => [s.name, s.year])).toEqual([
      ['Amsterdam', 1850],
      ['Leeuwarden', 1875],
    ])
    expect(tracks.tracks[0].legs).toHaveLength(1)
    expect([tracks.legCount, tracks.firstYear, tracks.lastYear]).toEqual([1, 1850, 1875])
  })

  it.each([
    ['a birth before a baptism of the same day', [row('p', 'BAPM', 'B', 1850, 100), row('p', 'BIRT', 'A', 1850, 100)], ['Amsterdam BIRT 1850', 'Leeuwarden BAPM 1850']],
    ['a death before a burial of the same day', [row('p', 'BURI', 'B', 1900, 100), row('p', 'DEAT', 'A', 1900, 100)], ['Amsterdam DEAT 1900', 'Leeuwarden BURI 1900']],
    ['a residence before a death of the same day', [row('p', 'DEAT', 'B', 1900, 100), row('p', 'RESI', 'A', 1900, 100)], ['Amsterdam RESI 1900', 'Leeuwarden DEAT 1900']],
    ['a residence after a birth of the same day', [row('p', 'RESI', 'B', 1850, 100), row('p', 'BIRT', 'A', 1850, 100)], ['Amsterdam BIRT 1850', 'Leeuwarden RESI 1850']],
    ['a bare year before the dated facts of that year', [row('p', 'RESI', 'B', 1850, approxDayNumber(1850) + 37), row('p', 'BIRT', 'A', 1850)], ['Amsterdam BIRT 1850', 'Leeuwarden RESI 1850']],
  ])('orders %s', (_, rows, expected) => expect(stopsOf(rows)[0]).toEqual(expected))

  it('puts a bare year 37 or 38 days before its first of January', () => {
    // Julian day number of 1 January 1850 (Gregorian) is 2396759.
    expect(2396759 - approxDayNumber(1850)).toBeGreaterThanOrEqual(37)
    expect(2396759 - approxDayNumber(1850)).toBeLessThanOrEqual(38)
  })

  it('reports facts without a year and places without coordinates apart', () => {
    const tracks = buildMigrationTracks([row('p', 'BIRT', 'A', null), row('p', 'DEAT', '?', 1900), row('q', 'DEAT', '?', null)])
    expect(tracks.tracks).toEqual([])
    expect(tracks.undated.map((u) => u.placeName)).toEqual(['Amsterdam'])
    expect(tracks.missing).toEqual([{ id: '?', name: '?', total: 2 }])
    expect([tracks.firstYear, tracks.lastYear]).toEqual([null, null])
  })
})

describe('lines and flows', () => {
  const oneLeg = (from: number, to: number) => buildMigrationTracks([row('p', 'BIRT', 'A', from), row('p', 'DEAT', 'B', to)])

  it.each([
    [1850, 1875, 1874.5, 0.5],
    [1850, 1875, 1874, 0],
    [1850, 1875, 1875, 1],
    [1850, 1875, null, 1],
    [1874, 1875, 1874.25, 0.25],
    [1875, 1875, 1874.9, 0],
    [1875, 1875, 1875, 1],
  ])('draws a leg %d → %d at %s to %d', (from, to, year, progress) => expect(legProgress(oneLeg(from, to).tracks[0].legs[0], year)).toBe(progress))

  it('grows a line during the year before its arrival and shows only the stops reached', () => {
    const routes = routeLinesOrFlows(oneLeg(1850, 1875), 1874.5) as RouteLines
    expect(routes.kind).toBe('lines')
    expect(routes.stops.map((s) => [s.name, s.category])).toEqual([['Amsterdam', 'birth']])
    const whole = (routeLinesOrFlows(oneLeg(1850, 1875), null) as RouteLines).lines[0].coords
    expect(routes.lines[0].coords.length).toBeLessThan(whole.length + 1)
    expect(routes.lines[0].coords.at(-1)![0]).toBeLessThan(whole.at(-1)![0])
  })

  function moves(list: [string, string, string][], year = 1900): TrackRow[] {
    return list.flatMap(([pid, from, to]) => [row(pid, 'BIRT', from, year), row(pid, 'DEAT', to, year + 1)])
  }

  it('merges moves between the same places per direction and counts each person once', () => {
    const tracks = buildMigrationTracks([
      ...moves([
        ['p1', 'A', 'B'],
        ['p2', 'A', 'B'],
        ['p3', 'B', 'A'],
      ]),
      row('p4', 'BIRT', 'A', 1900),
      row('p4', 'RESI', 'B', 1910),
      row('p4', 'RESI', 'A', 1920),
      row('p4', 'DEAT', 'B', 1930),
    ])
    const flows = routeLinesOrFlows(tracks, null, 2) as RouteFlows
    expect(flows.kind).toBe('flows')
    expect(flows.flows.map((f) => [f.from, f.to, f.persons, f.firstYear])).toEqual([
      ['Amsterdam', 'Leeuwarden', 3, 1901],
      ['Leeuwarden', 'Amsterdam', 2, 1901],
    ])
    expect(flows.legs).toBe(6)
    // By 1915 the fourth person has made only the first move.
    const early = routeLinesOrFlows(tracks, 1915, 2) as RouteFlows
    expect(early.flows.map((f) => [f.from, f.persons])).toEqual([
      ['Amsterdam', 3],
      ['Leeuwarden', 1],
    ])
    expect(early.legs).toBe(4)
    const features = routesToGeoJson(flows)
    expect(features.lines.features[0].properties).toMatchObject({ c: -1, w: 3, personId: '' })
    expect(features.stops.features).toEqual([])
  })

  it('orders equal flows by the start place in code-point order and caps them', () => {
    const tracks = buildMigrationTracks(moves([['p1', 'a', 'B'], ['p2', 'Z', 'B'], ['p3', 'A', 'B']]))
    const flows = routeLinesOrFlows(tracks, null, 2) as RouteFlows
    expect(flows.flows.map((f) => f.from)).toEqual(['Amsterdam', 'Zwolle'])
    expect(flows.flowCount).toBe(3)
  })

  // Places of one name share a rank, whatever order they are first seen in. A letter beyond
  // 16 bits goes before U+FF21 in the page's order of texts, after it in UTF-8.
  it.each([
    ['first seen in name order, two of one name', [['p1', 'x1 Aa', 'x2 Aa'], ['p2', 'x2 Aa', 'y Bb'], ['p3', 'x1 Aa', 'y Bb']], ['x1>x2', 'x2>y', 'x1>y']],
    ['first seen out of name order', [['p0', 'y Bb', 'x1 Aa'], ['p1', 'x1 Aa', 'x2 Aa'], ['p2', 'x2 Aa', 'y Bb'], ['p3', 'x1 Aa', 'y Bb']], ['x1>x2', 'x2>y', 'x1>y', 'y>x1']],
    ['in the order of UTF-8 but not of the page', [['p1', 'w \uff21', 'v \u{1f600}'], ['p2', 'v \u{1f600}', 'w \uff21'], ['p3', 'u \uff21', 'v \u{1f600}']], ['v>w', 'w>v', 'u>v']],
  ])('orders flows of equal width by their places\' names, %s', (_, paths, ways) => {
    const stop = (pid: string, place: string, year: number): TrackRow => {
      const [id, name] = place.split(' ')
      return { fid: `f${n++}`, type: 'RESI', pid, year, sort_date: null, sort_order: 0, place_id: id, place_name: name, latitude: 52, longitude: 5 }
    }
    // Each way twice, so that there are more moves than flows and every flow is shown.
    const twice = [...paths, ...paths.map(([pid, from, to]) => [`${pid}b`, from, to])]
    const tracks = buildMigrationTracks(twice.flatMap(([pid, from, to]) => [stop(pid, from, 1850), stop(pid, to, 1860)]))
    const maximum = tracks.legCount - 1
    const flows = routeLinesOrFlows(tracks, null, maximum) as RouteFlows
    expect({ flowCount: flows.flowCount, legs: flows.legs, flows: flows.flows.map((f) => [f.from, f.to, f.persons, f.firstYear]) }).toEqual(flowsByWalk(tracks, null, maximum))
    // Those of one name keep the order they were first seen in.
    expect(flows.flows.map((f) => `${f.fromId}>${f.toId}`)).toEqual(ways)
  })

  it('switches to flows above the maximum by the legs of every year, not the legs shown', () => {
    const tracks = buildMigrationTracks([...moves([['p1', 'A', 'B']], 1800), ...moves([['p2', 'B', 'C'], ['p3', 'C', 'A']], 1900)])
    expect(routeLinesOrFlows(tracks, null, 3).kind).toBe('lines')
    const early = routeLinesOrFlows(tracks, 1850, 2) as RouteFlows
    expect([early.kind, early.legs]).toEqual(['flows', 1])
  })

  it('gives person lines their track index and no routes two empty collections', () => {
    const features = routesToGeoJson(routeLinesOrFlows(buildMigrationTracks(moves([['p1', 'A', 'B'], ['p2', 'B', 'C']])), null))
    expect(features.lines.features.map((f) => f.properties.c)).toEqual([0, 1])
    expect(features.stops.features[0]).toMatchObject({ geometry: { type: 'Point', coordinates: [4.9, 52.37] }, properties: { c: 0, category: 'birth' } })
    expect(routesToGeoJson(null)).toEqual({ lines: { type: 'FeatureCollection', features: [] }, stops: { type: 'FeatureCollection', features: [] } })
  })
})

/** The flows as the merge is told: a walk over every leg up to the year, one flow per pair of places. */
function flowsByWalk(tracks: ReturnType<typeof buildMigrationTracks>, year: number | null, maximum: number) {
  const flows = new Map<string, { from: string; to: string; persons: number; firstYear: number; last: string }>()
  let legs = 0
  for (const track of tracks.tracks) {
    for (const leg of track.legs) {
      if (year !== null && leg.to.year > year) continue
      legs++
      const key = `${leg.from.placeId}>${leg.to.placeId}`
      const flow = flows.get(key) ?? { from: leg.from.name, to: leg.to.name, persons: 0, firstYear: leg.to.year, last: '' }
      flows.set(key, flow)
      flow.firstYear = Math.min(flow.firstYear, leg.to.year)
      if (flow.last !== leg.personId) flow.persons++
      flow.last = leg.personId
    }
  }
  const codePoints = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0)
  const sorted = [...flows.values()].sort((a, b) => b.persons - a.persons || codePoints(a.from, b.from) || codePoints(a.to, b.to))
  return { flowCount: flows.size, legs, flows: sorted.slice(0, maximum).map((f) => [f.from, f.to, f.persons, f.firstYear]) }
}

// Years are counted into order when they are whole and close together, and compared otherwise.
describe.each([
  ['whole years', (year: number) => year],
  ['years with a fraction', (year: number) => year + 0.25],
  ['years far apart', (year: number, person: number) => (person === 3 ? year - 7000 : year)],
])('flows on generated tracks with %s', (_, yearOf) => {
  let seed = 11
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
  const places = ['A', 'B', 'C', 'Z', 'a']
  const rows = Array.from({ length: 400 }, (_, i) => {
    const born = 1800 + next(100)
    // Some persons go back and forth between two places, and so make one move twice.
    const path = i % 9 === 0 ? ['A', 'B', 'A', 'B'] : Array.from({ length: 2 + next(4) }, () => places[next(places.length)])
    return path.map((place, k) => row(`p${i}`, k === 0 ? 'BIRT' : 'RESI', place, yearOf(born + k * 10 + next(10), i)))
  }).flat()
  const tracks = buildMigrationTracks(rows)

  it.each([
    [null, 5],
    [null, 30],
    [1850, 3],
    [1900, 10],
    [1700, 10],
  ])('counts the persons, legs and order of the flows as a walk over the legs does, at %s with at most %d', (year, maximum) => {
    const flows = routeLinesOrFlows(tracks, year, maximum) as RouteFlows
    expect(flows.kind).toBe('flows')
    const walked = flowsByWalk(tracks, year, maximum)
    expect({ flowCount: flows.flowCount, legs: flows.legs, flows: flows.flows.map((f) => [f.from, f.to, f.persons, f.firstYear]) }).toEqual(walked)
    expect(walked.legs).toBeGreaterThanOrEqual(year === 1700 ? 0 : 1)
  })
})

describe('flows as the slider moves', () => {
  let seed = 29
  const next = (n: number) => Math.floor(((seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0) / 2 ** 32) * n)
  // Fourteen places, two of them of one name, and persons who move between a few of them,
  // often and late or seldom and early, so that the flows grow, tie and cross each other.
  const placeRow = (pid: string, type: string, place: number, year: number): TrackRow => ({
    fid: `f${n++}`,
    type,
    pid,
    year,
    sort_date: null,
    sort_order: 0,
    place_id: `pl${place}`,
    place_name: place === 13 ? 'Plaats 3' : `Plaats ${place}`,
    latitude: 50 + place / 3,
    longitude: 4 + place / 5,
  })
  const rows = Array.from({ length: 700 }, (_, i) => {
    const born = 1750 + next(120) + (i % 4 === 0 ? 60 : 0)
    const favourite = next(4)
    return Array.from({ length: 2 + next(4) }, (_, k) => placeRow(`p${i}`, k === 0 ? 'BIRT' : 'RESI', next(3) === 0 ? next(14) : favourite + k, born + k * (1 + next(20))))
  }).flat()
  const tracks = buildMigrationTracks(rows)
  const years = Array.from({ length: tracks.lastYear! - tracks.firstYear! + 3 }, (_, i) => tracks.firstYear! - 1 + i)
  const jumps = Array.from({ length: 80 }, () => (next(5) === 0 ? null : years[next(years.length)] + (next(4) === 0 ? 0.5 : 0)))
  const shown = (flows: RouteFlows) => ({ flowCount: flows.flowCount, legs: flows.legs, flows: flows.flows.map((f) => [f.fromId, f.toId, f.from, f.to, f.persons, f.firstYear, f.km, f.coords]) })

  it.each([
    ['forwards', years],
    ['backwards', [...years].reverse()],
    ['by jumps', jumps],
  ])('gives at every year %s what the merge from nothing and the walk over the legs give', (_, order) => {
    const maximum = 40
    // More flows than are shown, so that the cut falls inside a number of persons.
    expect((routeLinesOrFlows(tracks, null, maximum) as RouteFlows).flowCount).toBeGreaterThan(2 * maximum)
    for (const year of order) {
      const moved = routeLinesOrFlows(tracks, year, maximum) as RouteFlows
      // A copy of the tracks has an index of its own, counted from nothing up to this year.
      const fresh = routeLinesOrFlows({ ...tracks }, year, maximum) as RouteFlows
      expect(shown(moved), `year ${year}`).toEqual(shown(fresh))
      const walked = flowsByWalk(tracks, year, maximum)
      expect({ flowCount: moved.flowCount, legs: moved.legs, flows: moved.flows.map((f) => [f.from, f.to, f.persons, f.firstYear]) }, `year ${year}`).toEqual(walked)
    }
  })

  it('keeps the flow objects and features whose persons stayed from one year to the next', () => {
    const before = routeLinesOrFlows(tracks, 1850, 40) as RouteFlows
    const after = routeLinesOrFlows(tracks, 1851, 40) as RouteFlows
    const kept = after.flows.filter((flow) => before.flows.includes(flow))
    expect(kept.length).toBeGreaterThan(0)
    expect(after.flows.filter((flow) => !kept.includes(flow)).every((flow) => !before.flows.some((b) => b.fromId === flow.fromId && b.toId === flow.toId && b.persons === flow.persons))).toBe(true)
    const features = (flows: RouteFlows) => routesToGeoJson(flows).lines.features
    expect(features(after).filter((feature) => features(before).includes(feature))).toHaveLength(kept.length)
  })

  it('makes features for the first lines only when asked for fewer, the same as the first of all', () => {
    const flows = routeLinesOrFlows(tracks, null, 40) as RouteFlows
    const all = routesToGeoJson(flows).lines.features
    expect(routesToGeoJson(flows, 10).lines.features).toEqual(all.slice(0, 10))
    expect(JSON.parse(JSON.stringify(all[0])).geometry.coordinates).toEqual(flows.flows[0].coords)
    const lines = routeLinesOrFlows(buildMigrationTracks(rows.slice(0, 30)), null)
    expect(lines.kind).toBe('lines')
    expect(routesToGeoJson(lines, 2).lines.features).toEqual(routesToGeoJson(lines).lines.features.slice(0, 2))
    expect(routesToGeoJson(lines, 2).stops.features).toHaveLength(routesToGeoJson(lines).stops.features.length)
  })
})

/** The tracks the plain way: per person every dated fact sorted by key, same-day rank and order, runs at one place made one stop. */
function tracksByRule(rows: TrackRow[]): string[] {
  const byPerson = new Map<string, TrackRow[]>()
  for (const r of rows) if (typeof r.latitude === 'number' && typeof r.longitude === 'number' && r.year !== null) byPerson.set(r.pid, [...(byPerson.get(r.pid) ?? []), r])
  const key = (r: TrackRow) => [r.sort_date ?? approxDayNumber(r.year!), sameDayRank(r.type), r.sort_order ?? 0]
  const tracks = [...byPerson].map(([pid, facts]) => {
    facts.sort((a, b) => key(a)[0] - key(b)[0] || key(a)[1] - key(b)[1] || key(a)[2] - key(b)[2])
    return { pid, stops: facts.filter((r, i) => i === 0 || r.place_id !== facts[i - 1].place_id) }
  })
  const collator = new Intl.Collator()
  tracks.sort((a, b) => a.stops[0].year! - b.stops[0].year! || collator.compare(a.pid, b.pid))
  return tracks.map(({ pid, stops }, i) => `${i} ${pid}: ${stops.map((r) => `${r.fid} ${r.place_id} ${r.year}`).join(', ')}`)
}

describe('tracks on generated rows', () => {
  let seed = 5
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
  const types = ['BIRT', 'BAPM', 'CHR', 'RESI', 'MARR', 'DEAT', 'BURI', 'CREM']
  const places = ['A', 'B', 'C', 'Z', 'a', '?']
  // Ids in upper and lower case and with digits, so that equal first years fall to locale order.
  const persons = Array.from({ length: 300 }, (_, i) => ['p', 'P', 'q-', 'Ä'][i % 4] + String(next(1000)) + i)
  // Every fact of a person has its own order, so the tracks do not depend on the order of the rows.
  const rows = persons.flatMap((pid) => {
    const born = 1800 + next(30)
    return Array.from({ length: 1 + next(6) }, (_, k) => {
      const year = next(12) === 0 ? null : born + next(40)
      const sortDate = year === null || next(3) === 0 ? null : approxDayNumber(year) + 37 + next(3)
      return row(pid, types[next(types.length)], places[next(places.length)], year, sortDate, next(2) === 0 ? k : -k)
    })
  })
  rows.sort(() => next(3) - 1)

  it('builds the tracks that the plain per-person sort gives, with their legs, years and counts', () => {
    const built = buildMigrationTracks(rows)
    expect(built.tracks.map((t, i) => `${i} ${t.personId}: ${t.stops.map((s) => `${s.factId} ${s.placeId} ${s.year}`).join(', ')}`)).toEqual(tracksByRule(rows))
    expect(built.tracks.length).toBeGreaterThan(200)
    built.tracks.forEach((track, i) => {
      expect(track.legs.map((leg) => [leg.track, leg.personId, leg.from, leg.to])).toEqual(track.stops.slice(1).map((to, k) => [i, track.personId, track.stops[k], to]))
    })
    const years = built.tracks.flatMap((t) => t.stops.map((s) => s.year))
    expect([built.legCount, built.firstYear, built.lastYear]).toEqual([built.tracks.reduce((n, t) => n + t.stops.length - 1, 0), Math.min(...years), Math.max(...years)])
    expect(built.undated.map((u) => u.factId)).toEqual(rows.filter((r) => r.year === null && r.place_id !== '?').map((r) => r.fid))
    expect(built.missing).toEqual([{ id: '?', name: '?', total: rows.filter((r) => r.place_id === '?').length }])
  })
})

describe('the order of person ids', () => {
  let seed = 3
  const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n)
  const randomId = (alphabet: string) => Array.from({ length: 1 + next(8) }, () => alphabet[next(alphabet.length)]).join('')
  const plain = Array.from({ length: 2000 }, () => randomId('0123456789abcdefghijklmnopqrstuvwxyz-'))

  it.each(['en', 'nl'])('sorts plain ids by code point as the %s collator does', (language) => {
    const collated = [...plain].sort(new Intl.Collator(language).compare)
    expect([...plain].sort(personIdOrder(plain, true))).toEqual(collated)
    expect([...plain].sort(personIdOrder(plain, true, plain.join('')))).toEqual(collated)
  })

  it.each<[string, string[]]>([
    ['upper case', ['B1', 'a1']],
    ['a letter outside a to z', ['az', 'Äb']],
  ])('keeps locale order for ids with %s', (_, ids) => {
    // Locale order puts the second id first, code-point order the first; alike when the ids come joined.
    expect(personIdOrder(ids, true)(ids[0], ids[1])).toBeGreaterThan(0)
    expect(personIdOrder(ids, true, ids.join(''))(ids[0], ids[1])).toBeGreaterThan(0)
  })
})
