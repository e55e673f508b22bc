import { describe, expect, it } from 'vitest'
import { isImpossibleDate, parseDatePart, parseGenDate } from './parseDate'
import { makePeriod, NO_DATE } from './genDate'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('parseDatePart', () => {
  it.each([
    ['1850', part(1850)],
    ['0850', part(850)],
    ['1850-03-12', part(1850, 3, 12)],
    ['1850/3/12', part(1850, 3, 12)],
    ['1850.3.12', part(1850, 3, 12)],
    ['1850-3', part(1850, 3)],
    ['1850.12', part(1850, 12)],
    ['12-3-1850', part(1850, 3, 12)],
    ['12/3/1850', part(1850, 3, 12)],
    ['12 3 1850', part(1850, 3, 12)],
    ['12-3/1850', part(1850, 3, 12)],
    ['3/12/1850', part(1850, 12, 3)],
    ['3-1850', part(1850, 3)],
    ['03/1850', part(1850, 3)],
    ['12 1850', part(1850, 12)],
    ['12 maart 1850', part(1850, 3, 12)],
    ['12e maart 1850', part(1850, 3, 12)],
    ['1st March 1850', part(1850, 3, 1)],
    ['12-mrt-1850', part(1850, 3, 12)],
    ['12.mrt.1850', part(1850, 3, 12)],
    ['12mrt1850', part(1850, 3, 12)],
    ['12 sept. 1850', part(1850, 9, 12)],
    ['maart 1850', part(1850, 3)],
    ['mrt. 1850', part(1850, 3)],
    ['March-1850', part(1850, 3)],
    ['mar1850', part(1850, 3)],
    ['  12   MEI\t1850 ', part(1850, 5, 12)],
  ])('reads %j', (input, expected) => {
    expect(parseDatePart(input)).toEqual(expected)
  })

  it.each(['850', '12', '12345', '85-3-12', '31 foo 1850', '12de maart 1850', '30-2-1850', '1850-13', '0000', ''])(
    'finds no date part in %j',
    (input) => {
      expect(parseDatePart(input)).toBeUndefined()
    },
  )

  it.each([
    ['0001', part(1)],
    ['0999', part(999)],
    ['1000', part(1000)],
    ['9999', part(9999)],
    ['5-1-0850', part(850, 1, 5)],
    ['mrt 0967', part(967, 3)],
    ['0967-03-12', part(967, 3, 12)],
  ])('reads the four-digit year of %j', (input, expected) => {
    expect(parseDatePart(input)).toEqual(expected)
  })

  it('reads every year from 1 to 999 typed with its leading zeros, and no year typed without them', () => {
    for (let year = 1; year <= 999; year++) {
      expect(parseDatePart(String(year).padStart(4, '0'))).toEqual(part(year))
      expect(parseDatePart(String(year))).toBeUndefined()
    }
  })
})

describe('parseGenDate', () => {
  it.each([
    ['1850', exact(1850)],
    ['0850', exact(850)],
    ['3/12/1850', exact(1850, 12, 3)],
    ['29-2-2000', exact(2000, 2, 29)],
    ['1850-1860', between(part(1850), part(1860))],
    ['1850 - 1860', between(part(1850), part(1860))],
    ['1850–1860', between(part(1850), part(1860))],
    ['1850-1850', between(part(1850), part(1850))],
    ['tussen 1860 en 1850', between(part(1860), part(1850))],
    ['Tussen 12 maart 1850 EN april 1851', between(part(1850, 3, 12), part(1851, 4))],
    ['between 1850 and 1860', between(part(1850), part(1860))],
    ['bet. 1850 and 1860', between(part(1850), part(1860))],
    ['van 1850 tot 1860', makePeriod(part(1850), part(1860))],
    ['from 1 may 1965 until 12 august 1977', makePeriod(part(1965, 5, 1), part(1977, 8, 12))],
    ['vanaf 1850', makePeriod(part(1850))],
    ['sinds 1850', makePeriod(part(1850))],
    ['from 1850', makePeriod(part(1850))],
    ['tot 1860', makePeriod(undefined, part(1860))],
    ['until 1860', makePeriod(undefined, part(1860))],
    ['to 1860', makePeriod(undefined, part(1860))],
    ['ca.1850', single('about', 1850)],
    ['ca1850', single('about', 1850)],
    ['~1850', single('about', 1850)],
    ['Circa  1850', single('about', 1850)],
    ['omstreeks mei 1850', single('about', 1850, 5)],
    ['vóór 5-5-1850', single('before', 1850, 5, 5)],
    ['VOOR 1850', single('before', 1850)],
    ['bef. 1850', single('before', 1850)],
    ['na okt 1850', single('after', 1850, 10)],
    ['aft 1850', single('after', 1850)],
    ['geschat 1850', single('estimated', 1850)],
    ['est. 1850', single('estimated', 1850)],
    ['estimated 1850', single('estimated', 1850)],
    ['cal 1850', single('calculated', 1850)],
    ['calc. 1850', single('calculated', 1850)],
    ['calculated 1850', single('calculated', 1850)],
    ['berekend 1850', single('calculated', 1850)],
  ])('reads %j', (input, expected) => {
    expect(parseGenDate(input)).toEqual(expected)
  })

  it.each([
    ['850'],
    ['12'],
    ['12345'],
    ['50'],
    ['1850—1860'],
    ['1860-1850'],
    ['van 1860 tot 1850'],
    ['van 1850'],
    ['from 1850 to 1840'],
    ['vanaf 1850 tot 1860'],
    ['sinds 1850 tot 1860'],
    ['tussen 1850 en later'],
    ['voor1850'],
    ['bef.1850'],
    ['rondom 1850'],
    ['ca. voor 1850'],
    ['ca. 1850-1860'],
    ['12de maart 1850'],
    ['12 e maart 1850'],
    ['March 12, 1850'],
    ['1 januari, 1850'],
    ['29-2-1900'],
    ['foar 1850'],
    ['zomer 1850'],
  ])('keeps %j as text', (input) => {
    expect(parseGenDate(input)).toEqual(text(input))
  })

  it('keeps text trimmed', () => {
    expect(parseGenDate('  zomer 1850 ')).toEqual(text('zomer 1850'))
  })

  it.each(['', '   ', '\t\n'])('gives no date for %j', (input) => {
    expect(parseGenDate(input)).toEqual(NO_DATE)
  })
})

describe('isImpossibleDate', () => {
  it.each([
    '30-2-1850',
    '31 april 1850',
    '29-2-1900',
    '1850-13',
    '0000',
    'ca. 31-4-1850',
    'tussen 30-2-1850 en 1860',
    'van 1850 tot 32-1-1860',
    'vanaf 31-6-1850',
    '1850/50',
    '1850/52',
    '1850-51',
    '1850.51',
    '1699/99',
  ])('holds for %j', (input) => {
    expect(isImpossibleDate(input)).toBe(true)
  })

  it.each(['1860-1850', 'van 1860 tot 1850', '31 foo 1850', '12de maart 1850', '29-2-2000', 'zomer 1850', ''])(
    'does not hold for %j',
    (input) => {
      expect(isImpossibleDate(input)).toBe(false)
    },
  )

  // A double-dated year (the year and the next one's last two digits) is text, as the
  // GEDCOM import keeps it, and no month 51.
  it.each(['1850/51', ' 1850/51 ', '1699/00', 'ca. 1850/51', 'tussen 1850/51 en 1860', '12 maart 1850/51'])(
    'does not hold for the double-dated year %j, which reads as text',
    (input) => {
      expect(isImpossibleDate(input)).toBe(false)
      expect(parseGenDate(input)).toEqual(text(input.trim()))
    },
  )
})
