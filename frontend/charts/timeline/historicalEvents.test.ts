import { describe, expect, it } from 'vitest'
import { historicalEvents, historicalEventsInRange } from './historicalEvents'

const ids = (from: number, to: number, regions?: string[]) => historicalEventsInRange(historicalEvents, from, to, regions).map((event) => event.id)

describe('historical events of a life', () => {
  it('holds 40 events with unique ids', () => {
    expect(new Set(historicalEvents.map((event) => event.id)).size).toBe(40)
  })

  it.each([
    ['overlapping a range, by start year and then title', 1845, 1848, undefined, ['aardappelziekte', 'cholera-1849', 'grondwet-1848']],
    ['an event of one year only in that year', 1849, 1850, undefined, ['cholera-1849']],
    ['a regional event only for one of its regions, in any letter case', 1953, 1953, ['zeeland'], ['watersnood-1953']],
    ['no regional event elsewhere', 1953, 1953, ['Friesland'], []],
  ])('%s', (_case, from, to, regions, expected) => {
    expect(ids(from, to, regions)).toEqual(expected)
  })
})
