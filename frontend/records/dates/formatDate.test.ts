import { describe, expect, it } from 'vitest'
import { formatDatePart, formatGenDate, formatGenDateForInput, type DateStyle } from './formatDate'
import { parseGenDate } from './parseDate'
import { convertGenDateKind } from './convertDate'
import { DATE_KINDS, julianDay, makePeriod, monthLength, NO_DATE, type DateKind, type DatePart, type GenDate } from './genDate'
import type { DateLanguage } from './dateWords'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('formatGenDate', () => {
  it.each<[string, GenDate, string, string, string, string]>([
    ['exact day', exact(1850, 3, 12), '12-3-1850', '12 maart 1850', '12-3-1850', '12 march 1850'],
    ['exact month', exact(1850, 3), 'mrt 1850', 'maart 1850', 'mar 1850', 'march 1850'],
    ['about', single('about', 1850), 'ca. 1850', 'ca. 1850', 'about 1850', 'about 1850'],
    ['before', single('before', 1850, 5, 5), 'vóór 5-5-1850', 'vóór 5 mei 1850', 'before 5-5-1850', 'before 5 may 1850'],
    ['after', single('after', 1850, 10), 'na okt 1850', 'na oktober 1850', 'after oct 1850', 'after october 1850'],
    ['estimated', single('estimated', 1850), 'geschat 1850', 'geschat 1850', 'estimated 1850', 'estimated 1850'],
    ['calculated', single('calculated', 1850), 'berekend 1850', 'berekend 1850', 'calculated 1850', 'calculated 1850'],
    [
      'between',
      between(part(1850), part(1860)),
      'tussen 1850 en 1860',
      'tussen 1850 en 1860',
      'between 1850 and 1860',
      'between 1850 and 1860',
    ],
    [
      'period',
      makePeriod(part(1965, 5, 1), part(1977, 8, 12)),
      'van 1-5-1965 tot 12-8-1977',
      'van 1 mei 1965 tot 12 augustus 1977',
      'from 1-5-1965 to 12-8-1977',
      'from 1 may 1965 to 12 august 1977',
    ],
    ['period from', makePeriod(part(1993)), 'vanaf 1993', 'vanaf 1993', 'from 1993', 'from 1993'],
    ['period to', makePeriod(null, part(1977)), 'tot 1977', 'tot 1977', 'until 1977', 'until 1977'],
    ['year before 1000', exact(850, 1, 5), '5-1-850', '5 januari 850', '5-1-850', '5 january 850'],
    ['text', text('zomer 1850'), 'zomer 1850', 'zomer 1850', 'zomer 1850', 'zomer 1850'],
    ['none', NO_DATE, '', '', '', ''],
  ])('writes %s', (_, date, nlShort, nlLong, enShort, enLong) => {
    expect(formatGenDate(date)).toBe(nlShort)
    expect(formatGenDate(date, 'nl', 'long')).toBe(nlLong)
    expect(formatGenDate(date, 'en')).toBe(enShort)
    expect(formatGenDate(date, 'en', 'long')).toBe(enLong)
  })

  it('writes a year before 1000 without leading zeros, which does not read back', () => {
    expect(formatDatePart(part(850))).toBe('850')
    expect(parseGenDate(formatGenDate(exact(850))).kind).toBe('text')
  })
})

// Small seeded generator (mulberry32) so a failure can be reproduced.
function seededRandom(seed: number): () => number {
  let state = seed >>> 0
  return () => {
    state = (state + 0x6d2b79f5) >>> 0
    let t = state
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

function randomDates(seed: number, count: number): GenDate[] {
  const random = seededRandom(seed)
  const pick = (low: number, high: number) => low + Math.floor(random() * (high - low + 1))
  const randomPart = (): DatePart => {
    const year = pick(1000, 9999)
    const precision = pick(0, 2)
    if (precision === 0) return part(year)
    const month = pick(1, 12)
    return precision === 1 ? part(year, month) : part(year, month, pick(1, monthLength(year, month)))
  }
  const seasons = ['zomer', 'winter', 'spring', 'autumn']
  return Array.from({ length: count }, () => {
    const kind = DATE_KINDS[pick(0, DATE_KINDS.length - 1)]
    if (kind === 'none') return NO_DATE
    if (kind === 'text') return text(`${seasons[pick(0, seasons.length - 1)]} ${pick(1000, 9999)}`)
    if (kind === 'between') return between(randomPart(), randomPart())
    if (kind === 'period') {
      const ends = pick(0, 2)
      const [a, b] = [randomPart(), randomPart()].sort((x, y) => julianDay(x) - julianDay(y))
      return ends === 0 ? makePeriod(a, b) : ends === 1 ? makePeriod(a) : makePeriod(null, b)
    }
    return { kind, date: randomPart() }
  })
}

describe('writing then reading', () => {
  const dates = randomDates(20261216, 4000)
  const variants: [DateLanguage, DateStyle][] = [
    ['nl', 'short'],
    ['nl', 'long'],
    ['en', 'short'],
    ['en', 'long'],
  ]

  it.each(variants)('gives every date back in %s %s style', (language, style) => {
    for (const date of dates) expect(parseGenDate(formatGenDate(date, language, style))).toEqual(date)
  })

  it('reads a period written back to front as text', () => {
    const written = formatGenDate(makePeriod(part(1860), part(1850)))
    expect(parseGenDate(written)).toEqual(text(written))
  })
})

describe('formatGenDateForInput', () => {
  it.each<[string, GenDate, string]>([
    ['the year 1', exact(1), '0001'],
    ['the year 99', exact(99), '0099'],
    ['the year 999', exact(999), '0999'],
    ['the year 1000', exact(1000), '1000'],
    ['the year 9999', exact(9999), '9999'],
    ['a day before 1000', exact(850, 1, 5), '5-1-0850'],
    ['a month before 1000', exact(967, 3), 'mrt 0967'],
    ['about a year before 1000', single('about', 850), 'ca. 0850'],
    ['between across 1000', between(part(999), part(1000)), 'tussen 0999 en 1000'],
    ['a period from before 1000', makePeriod(part(967)), 'vanaf 0967'],
    ['a day after 1000, as the short form', exact(1850, 3, 12), '12-3-1850'],
    ['text, as typed', text('967'), '967'],
    ['none', NO_DATE, ''],
  ])('writes %s', (_, date, written) => {
    expect(formatGenDateForInput(date)).toBe(written)
  })

  const shapes: [string, (year: number) => GenDate][] = [
    ['exact year', (year) => exact(year)],
    ['exact month', (year) => exact(year, 12)],
    ['exact day', (year) => exact(year, 2, 28)],
    ['about', (year) => single('about', year)],
    ['before', (year) => single('before', year, 5, 5)],
    ['after', (year) => single('after', year, 10)],
    ['estimated', (year) => single('estimated', year)],
    ['calculated', (year) => single('calculated', year)],
    ['between', (year) => between(part(year), part(year, 6))],
    ['period', (year) => makePeriod(part(year, 1, 1), part(year, 12, 31))],
    ['period from', (year) => makePeriod(part(year))],
    ['period to', (year) => makePeriod(null, part(year))],
  ]
  const years = [...Array.from({ length: 999 }, (_, i) => i + 1), 1000, 1001, 9998, 9999]

  it.each(shapes)('gives the %s back for every year from 1 to 999 and at 1000 and 9999', (_, shape) => {
    for (const year of years) expect(parseGenDate(formatGenDateForInput(shape(year)))).toEqual(shape(year))
  })
})

describe('convertGenDateKind', () => {
  it.each<[string, GenDate, DateKind, GenDate]>([
    ['about to between', single('about', 1850), 'between', between(part(1850), part(1850))],
    ['about to text', single('about', 1850), 'text', text('ca. 1850')],
    ['exact to period', exact(1850, 3), 'period', makePeriod(part(1850, 3))],
    ['between to before, dropping the end', between(part(1860), part(1850)), 'before', single('before', 1860)],
    ['period up to a date to exact', makePeriod(null, part(1977)), 'exact', exact(1977)],
    ['period to between', makePeriod(part(1850), part(1860)), 'between', between(part(1850), part(1850))],
    ['anything to none', exact(1850), 'none', NO_DATE],
    ['text to exact, unchanged', text('1850'), 'exact', text('1850')],
    ['none to exact, unchanged', NO_DATE, 'exact', NO_DATE],
    ['text to none', text('zomer'), 'none', NO_DATE],
  ])('%s', (_, date, kind, expected) => {
    expect(convertGenDateKind(date, kind)).toEqual(expected)
  })

  it('returns a date of the same kind as it is', () => {
    const date = makePeriod(part(1850), part(1860))
    expect(convertGenDateKind(date, 'period')).toBe(date)
  })
})
