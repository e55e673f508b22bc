import { describe, expect, it } from 'vitest'
import { formatGedcomDate, parseGedcomDate, parseGedcomDatePart } from './gedcomDate'
import { makePeriod, NO_DATE, type GenDate } from './genDate'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('formatGedcomDate', () => {
  it.each<[GenDate, string]>([
    [NO_DATE, ''],
    [text('zomer 1850'), '(zomer 1850)'],
    [exact(1850, 3, 12), '12 MAR 1850'],
    [exact(1850, 3, 2), '2 MAR 1850'],
    [exact(1850, 3), 'MAR 1850'],
    [exact(850), '850'],
    [single('about', 1850), 'ABT 1850'],
    [single('before', 1850, 1), 'BEF JAN 1850'],
    [single('after', 1850), 'AFT 1850'],
    [single('estimated', 1850), 'EST 1850'],
    [single('calculated', 1850), 'CAL 1850'],
    [between(part(1860), part(1850)), 'BET 1860 AND 1850'],
    [makePeriod(part(1850), part(1860)), 'FROM 1850 TO 1860'],
    [makePeriod(part(1850)), 'FROM 1850'],
    [makePeriod(null, part(1860)), 'TO 1860'],
  ])('writes %j as %j', (date, value) => {
    expect(formatGedcomDate(date)).toBe(value)
  })
})

describe('parseGedcomDate', () => {
  it.each<[string, GenDate]>([
    ['1 JAN 1850', exact(1850, 1, 1)],
    ['01 JAN 1850', exact(1850, 1, 1)],
    ['1 jan 1850', exact(1850, 1, 1)],
    ['JAN 1850', exact(1850, 1)],
    ['850', exact(850)],
    ['  ', NO_DATE],
    ['(zomer 1850)', text('zomer 1850')],
    ['( 1 JAN 1850 )', text(' 1 JAN 1850 ')],
    ['BET 1860 AND 1850', between(part(1860), part(1850))],
    ['bet 1 jan 1850 and feb 1850', between(part(1850, 1, 1), part(1850, 2))],
    ['FROM 1860 TO 1850', makePeriod(part(1860), part(1850))],
    ['FROM 1850', makePeriod(part(1850))],
    ['to 1860', makePeriod(null, part(1860))],
    ['INT 1 JAN 1850 (from the church book)', single('estimated', 1850, 1, 1)],
    ['ABT 1850 (roughly)', single('about', 1850)],
    ['abt 1 jan 1850', single('about', 1850, 1, 1)],
    ['BEF 1850', single('before', 1850)],
    ['AFT MAR 1850', single('after', 1850, 3)],
    ['EST 1850', single('estimated', 1850)],
    ['CAL 1850', single('calculated', 1850)],
  ])('reads %j', (value, expected) => {
    expect(parseGedcomDate(value)).toEqual(expected)
  })

  it.each([
    '85',
    '12345',
    '1 1850',
    '1 JANUARY 1850',
    '31 APR 1850',
    '29 FEB 1900',
    '1850 BC',
    '@#DJULIAN@ 1 JAN 1700',
    '@#dgregorian@ 1 JAN 1850',
    'JULIAN 1 JAN 1700',
    'FROM 1850 TO',
    'FROM',
    'BET 1850',
    'BET 1850 AND 31 APR 1850',
    '1 JAN 1850 (roughly)',
    '1750/51',
    'ABT 1750/51',
    '1 JAN 1750/51',
    'ABT',
  ])('keeps %j as text, whole', (value) => {
    expect(parseGedcomDate(`  ${value} `)).toEqual(text(value))
  })

  it('reads back what it wrote, normalised', () => {
    expect(formatGedcomDate(parseGedcomDate('int 01 jan 1850 (church book)'))).toBe('EST 1 JAN 1850')
  })

  it.each<GenDate>([
    exact(1850, 3, 12),
    exact(100),
    single('about', 1850, 5),
    between(part(1860, 2, 29), part(1850)),
    makePeriod(part(1860), part(1850)),
    makePeriod(null, part(999, 12)),
    text('a (b) c)'),
  ])('gives %j back after writing it', (date) => {
    expect(parseGedcomDate(formatGedcomDate(date))).toEqual(date)
  })

  it('cannot read back a year below 100', () => {
    expect(parseGedcomDate(formatGedcomDate(exact(99)))).toEqual(text('99'))
  })
})

describe('parseGedcomDatePart', () => {
  it.each([
    ['12 mar 1850', part(1850, 3, 12)],
    ['MAR 1850', part(1850, 3)],
    ['0850', part(850)],
    ['12 1850', undefined],
    ['12 XYZ 1850', undefined],
    ['0 JAN 1850', undefined],
  ])('reads %j as %j', (value, expected) => {
    expect(parseGedcomDatePart(value)).toEqual(expected)
  })
})
