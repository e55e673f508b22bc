import { describe, expect, it } from 'vitest'
import { bulkGroups, initialPicks, pickedItems } from './bulkPicks'
import type { GazetteerMatch } from './placeCoordinates'

const candidate = (id: number, country = 'NL') => ({ id, name: `c${id}`, country, admin1: null, admin2: null, latitude: id, longitude: id + 1, population: 0 })
const match = (placeId: string, status: GazetteerMatch['status'], ids: number[]): GazetteerMatch => {
  const candidates = ids.map((id) => candidate(id))
  return { placeId, path: placeId, status, candidates, choice: status === 'exact' ? candidates[0] : null }
}

const proposals = [match('a', 'exact', [1]), match('b', 'ambiguous', [2, 3]), match('c', 'none', []), match('d', 'exact', [4])]

describe('the bulk picks', () => {
  it('start with the exact matches chosen, unless picks kept from before parking say otherwise', () => {
    expect([...initialPicks(proposals, null)]).toEqual([['a', 0], ['b', null], ['c', null], ['d', 0]])
    const kept = new Map([['a', null], ['b', 1], ['gone', 0]])
    expect([...initialPicks(proposals, kept)]).toEqual([['a', null], ['b', 1], ['c', null], ['d', 0]])
  })

  it('group ambiguous, then not found, then found, each keeping its order, empty groups left out', () => {
    expect(bulkGroups(proposals).map((group) => [group.status, group.matches.map((m) => m.placeId)])).toEqual([
      ['ambiguous', ['b']],
      ['none', ['c']],
      ['exact', ['a', 'd']],
    ])
    expect(bulkGroups([proposals[0]]).map((group) => group.status)).toEqual(['exact'])
  })

  it('store the picked candidates in proposal order and nothing for a place without a pick', () => {
    const picks = new Map<string, number | null>([['a', null], ['b', 1], ['c', null], ['d', 0]])
    expect(pickedItems(proposals, picks)).toEqual([
      { placeId: 'b', latitude: 3, longitude: 4, country: 'NL' },
      { placeId: 'd', latitude: 4, longitude: 5, country: 'NL' },
    ])
  })
})
