import { describe, expect, it } from 'vitest'
import type { GenDate } from '@/records/dates'
import { isReligiousEvent, religionOverview, RELIGIOUS_FACT_TAGS, yearFromText } from './religionPeriods'

const none: GenDate = { kind: 'none' }

describe('religion years', () => {
  it.each([
    ['1850', 1850],
    ['1850a', 1850],
    [' 1850 ', 1850],
    ['-44', -44],
    ['', null],
    ['0', null],
    ['abc', null],
    ['a1850', null],
    ['99999999999999999999', null],
  ])('"%s" reads as %s', (text, year) => {
    expect(yearFromText(text)).toBe(year)
  })
})

describe('religious events', () => {
  it('are the religious person fact types and any fact at an institution', () => {
    expect(RELIGIOUS_FACT_TAGS).toEqual(['CHR', 'BAPM', 'BARM', 'BASM', 'BLES', 'CHRA', 'CONF', 'FCOM', 'ORDN', 'RELI'])
    expect(isReligiousEvent({ type: 'CONF', institutionId: null })).toBe(true)
    expect(isReligiousEvent({ type: 'OCCU', institutionId: 'i1' })).toBe(true)
    expect(isReligiousEvent({ type: 'OCCU', institutionId: null })).toBe(false)
  })
})

describe('the religion overview', () => {
  it('orders periods and events by year, undated last with the period first', () => {
    const lines = religionOverview(
      [
        { id: 'a', fromYear: null, toYear: null, religionName: 'Gereformeerd' },
        { id: 'b', fromYear: 1850, toYear: 1899, religionName: 'Rooms-katholiek' },
        { id: 'c', fromYear: 1870, toYear: null, religionName: 'Doopsgezind' },
      ],
      [
        { id: 'x', date: none, label: 'Belijdenis', institutionName: null, placePath: null },
        { id: 'y', date: { kind: 'exact', date: { year: 1870, month: 5, day: 3 } }, label: 'Beroep', institutionName: 'Grote Kerk', placePath: 'Dokkum, Friesland, Nederland' },
        { id: 'z', date: { kind: 'about', date: { year: 1850 } }, label: 'Doop', institutionName: null, placePath: 'Ee' },
      ],
    )
    expect(lines.map((line) => line.text)).toEqual([
      '1850 – 1899 Rooms-katholiek',
      'ca. 1850 · Doop · Ee',
      '1870 –  Doopsgezind',
      '3-5-1870 · Beroep · Grote Kerk · Dokkum',
      '? –  Gereformeerd',
      'Belijdenis',
    ])
  })
})
