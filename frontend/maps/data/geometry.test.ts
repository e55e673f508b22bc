import { describe, expect, it } from 'vitest'
import { arcSegmentCount, greatCircleArc, greatCircleKm, partialLine, type LonLat } from './geometry'
import { categoryOf, dominantCategory, mapPresets, presetFilter } from './categories'

describe('map geometry', () => {
  it('measures zero between equal points and keeps an arc of equal points in place', () => {
    const p = { lat: 53, lon: 6 }
    expect(greatCircleKm(p, p)).toBe(0)
    const arc = greatCircleArc(p, p)
    expect(arc).toHaveLength(65)
    for (const [lon, lat] of arc) expect([lon, lat]).toEqual([6, expect.closeTo(53, 9)])
  })

  it('runs an arc across the 180th meridian without a jump, ending at 190', () => {
    const arc = greatCircleArc({ lat: 10, lon: 170 }, { lat: 10, lon: -170 }, 8)
    expect(arc[0][0]).toBeCloseTo(170, 9)
    expect(arc.at(-1)![0]).toBeCloseTo(190, 9)
    for (let i = 1; i < arc.length; i++) expect(Math.abs(arc[i][0] - arc[i - 1][0])).toBeLessThan(5)
  })

  it.each([
    [0, 1],
    [150, 1],
    [151, 2],
    [7200, 48],
    [20000, 48],
  ])('gives %d km %d arc segments', (km, segments) => expect(arcSegmentCount(km)).toBe(segments))

  const line: LonLat[] = [
    [0, 0],
    [2, 0],
    [2, 4],
  ]
  it.each([
    [0, [[0, 0], [0, 0]]],
    [0.5, [[0, 0], [2, 0]]],
    [0.75, [[0, 0], [2, 0], [2, 2]]],
    [1, line],
  ])('draws the leading %d of a line', (fraction, expected) => expect(partialLine(line, fraction as number)).toEqual(expected))
})

describe('map categories and questions', () => {
  it.each([
    ['BAPM', 'birth'],
    ['ENGA', 'marriage'],
    ['NATU', 'migration'],
    ['DEAT', 'death'],
    ['CREM', 'burial'],
    ['RESI', 'other'],
    ['_MILT', 'other'],
  ])('puts %s under %s', (type, category) => expect(categoryOf(type)).toBe(category))

  it('gives ties to the earlier category and an empty place to other', () => {
    expect(dominantCategory({ DEAT: 3, BIRT: 3 })).toBe('birth')
    expect(dominantCategory({ BURI: 2, DEAT: 1, RESI: 2 })).toBe('burial')
    expect(dominantCategory({})).toBe('other')
  })

  it.each([
    [{ RESI: 2, BIRT: 2 }, 'birth'],
    [{ RESI: 3, BIRT: 2 }, 'other'],
    [{ BIRT: 1, CHR: 1, DEAT: 2 }, 'birth'],
    [{ BIRT: 1, CHR: 1, DEAT: 3 }, 'death'],
    [{ MARR: 2, ENGA: 1, EMIG: 3 }, 'marriage'],
    [{ MARR: 2, ENGA: 1, EMIG: 4 }, 'migration'],
    [{ BIRT: 0 }, 'other'],
    [{ toString: 2, BIRT: 1 }, 'other'],
  ])('sums the types of a category before comparing: %o gives %s', (byType, category) => expect(dominantCategory(byType)).toBe(category))

  it('asks for ancestors only with a current person', () => {
    const born = mapPresets.find((p) => p.id === 'born')!
    expect(presetFilter(born, 'p1')).toEqual({ types: ['BIRT', 'BAPM', 'CHR'], scope: { kind: 'ancestors', id: 'p1' } })
    expect(presetFilter(born, null).scope).toEqual({ kind: 'all' })
    expect(presetFilter(mapPresets.find((p) => p.id === 'buried')!, 'p1')).toEqual({ types: ['BURI', 'CREM'], scope: { kind: 'all' } })
  })
})
