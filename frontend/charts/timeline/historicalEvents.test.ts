import { describe, expect, it } from 'vitest'
import { historicalEventOffsets, historicalEvents, historicalEventsInRange } from './historicalEvents'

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

describe("a person's ages during an event", () => {
  const deltawerken = historicalEvents.find((event) => event.id === 'deltawerken')!
  it.each([
    ['an event lasting past the death keeps its end', 1930, 1960, deltawerken, { atStart: 24, atEnd: 67 }],
    ['an event that began before the birth starts at 0', 1930, 1960, { from: 1925, to: 1935 }, { atStart: 0, atEnd: 5 }],
    ['a one-year event in the birth year', 1930, null, { from: 1930 }, { atStart: 0, atEnd: 0 }],
    ['an event that ended the year before the birth', 1930, 1960, { from: 1920, to: 1929 }, null],
    ['an event that began in the year of death', 1930, 1960, { from: 1960 }, { atStart: 30, atEnd: 30 }],
    ['an event that began the year after the death', 1930, 1960, { from: 1961 }, null],
    ['a later event for a person without a death', 1930, null, { from: 2020, to: 2022 }, { atStart: 90, atEnd: 92 }],
  ])('%s', (_case, birth, death, event, expected) => {
    expect(historicalEventOffsets(birth, death, event)).toEqual(expected)
  })
})
