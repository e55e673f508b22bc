import { describe, expect, it } from 'vitest'
import { dateAnchor, isLeapYear, isValidDatePart, julianDay, makePeriod, monthLength, NO_DATE, type DatePart } from './genDate'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('calendar rules', () => {
  it.each([
    [1900, false],
    [2000, true],
    [1852, true],
    [1851, false],
  ])('leap year %i is %s', (year, leap) => {
    expect(isLeapYear(year)).toBe(leap)
  })

  it.each([
    [1900, 2, 28],
    [2000, 2, 29],
    [1850, 4, 30],
    [1850, 12, 31],
  ])('%i-%i has %i days', (year, month, days) => {
    expect(monthLength(year, month)).toBe(days)
  })

  it.each<[DatePart, boolean]>([
    [part(1), true],
    [part(9999, 12, 31), true],
    [part(2000, 2, 29), true],
    [part(0), false],
    [part(10000), false],
    [part(1900, 2, 29), false],
    [part(1850, 4, 31), false],
    [part(1850, 13), false],
    [part(1850, 0), false],
    [part(1850, 3, 0), false],
    [{ year: 1850, day: 3 }, false],
    [part(1850.5), false],
  ])('%j is valid: %s', (date, valid) => {
    expect(isValidDatePart(date)).toBe(valid)
  })
})

describe('julianDay', () => {
  it.each<[DatePart, number]>([
    [part(2000, 1, 1), 2451545],
    [part(1850), 2396759],
    [part(1), 1721426],
    [part(9999, 12, 31), 5373484],
    [part(1900, 3, 1), julianDay(part(1900, 2, 28)) + 1],
    [part(2000, 3, 1), julianDay(part(2000, 2, 29)) + 1],
  ])('of %j is %i', (date, day) => {
    expect(julianDay(date)).toBe(day)
  })

  it('counts weekdays from Monday as 0', () => {
    expect(julianDay(part(2024, 1, 1)) % 7).toBe(0)
  })
})

describe('dateAnchor and makePeriod', () => {
  it.each([
    [NO_DATE, undefined],
    [text('zomer'), undefined],
    [exact(1850, 3), part(1850, 3)],
    [single('before', 1850), part(1850)],
    [between(part(1860), part(1850)), part(1860)],
    [makePeriod(part(1850), part(1860)), part(1850)],
    [makePeriod(undefined, part(1860)), part(1860)],
  ])('anchor of %j is %j', (date, anchor) => {
    expect(dateAnchor(date)).toEqual(anchor)
  })

  it('builds a period from the ends given, and no date without either', () => {
    expect(makePeriod(part(1850))).toEqual({ kind: 'period', from: part(1850) })
    expect(makePeriod(null, part(1860))).toEqual({ kind: 'period', to: part(1860) })
    expect(makePeriod(null, null)).toEqual(NO_DATE)
  })
})
