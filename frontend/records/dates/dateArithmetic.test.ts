import { describe, expect, it } from 'vitest'
import { compareGenDates, dateDifference, sortDate } from './dateArithmetic'
import { makePeriod, NO_DATE, type GenDate } from './genDate'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('sortDate', () => {
  it.each<[string, GenDate, number | null]>([
    ['a year', exact(1850), 2396759],
    ['before a year', single('before', 1850), 2396759],
    ['after a year', single('after', 1850), 2396759],
    ['about a year', single('about', 1850), 2396759],
    ['between two years', between(part(1850), part(1851)), 2396942],
    ['between two years reversed', between(part(1851), part(1850)), 2396942],
    ['between two adjacent days, half rounded up', between(part(1850, 1, 1), part(1850, 1, 2)), 2396760],
    ['a period from a date', makePeriod(part(1850), part(1900)), 2396759],
    ['a period up to a date', makePeriod(null, part(1850)), 2396759],
    ['no date', NO_DATE, null],
    ['text', text('1850'), null],
  ])('of %s', (_, date, key) => {
    expect(sortDate(date)).toBe(key)
  })
})

describe('compareGenDates', () => {
  it('orders earlier first and puts undated last, keeping their order', () => {
    const zomer = text('zomer')
    const winter = text('winter')
    const dates = [zomer, exact(1900), NO_DATE, single('before', 1850), winter, exact(1849, 12, 31)]
    expect([...dates].sort(compareGenDates)).toEqual([
      exact(1849, 12, 31),
      single('before', 1850),
      exact(1900),
      zomer,
      NO_DATE,
      winter,
    ])
  })

  it('finds dates with the same key equal', () => {
    expect(compareGenDates(exact(1850), single('after', 1850, 1, 1))).toBe(0)
    expect(compareGenDates(NO_DATE, text('x'))).toBe(0)
  })
})

describe('dateDifference', () => {
  it.each<[GenDate, GenDate, [number, number, number] | null]>([
    [exact(1850, 1, 31), exact(1850, 2, 28), [0, 1, 0]],
    [exact(1850, 1, 31), exact(1850, 2, 27), [0, 0, 27]],
    [exact(1900, 1, 31), exact(1900, 3, 1), [0, 1, 1]],
    [exact(1850, 3, 15), exact(1851, 3, 14), [0, 11, 27]],
    [exact(1852, 2, 29), exact(1853, 2, 28), [1, 0, 0]],
    [exact(1850), exact(1920), [70, 0, 0]],
    [exact(1850), exact(1850, 1, 1), [0, 0, 0]],
    [single('about', 1850, 6), between(part(1900, 8, 3), part(1910)), [50, 2, 2]],
    [exact(1850, 5), exact(1850, 4, 30), null],
    [NO_DATE, exact(1850), null],
    [exact(1850), text('later'), null],
  ])('from %j to %j', (from, to, expected) => {
    const difference = dateDifference(from, to)
    expect(difference && [difference.years, difference.months, difference.days]).toEqual(expected)
  })
})
