import { describe, expect, it } from 'vitest'
import { isProtected, yearOfDatePart, type LivingRulePerson, type VitalYear } from './livingRule'
import { reportPrivacyOf } from './reportPrivacy'

const in2025 = new Date('2025-06-15T12:00:00Z')
const defaults = { livingWithinYears: 110, deceasedWithinYears: 0 }
const deceased30 = { livingWithinYears: 110, deceasedWithinYears: 30 }

const fact = (type: string, year: number | null = null): VitalYear => ({ type, year })
const person = (facts: VitalYear[], living: number | null = null, privacy = 'auto'): LivingRulePerson => ({ privacy, living, facts })

describe('isProtected', () => {
  it.each([
    ['private, marked deceased, died 1700', person([fact('DEAT', 1700)], 0, 'private'), defaults, true],
    ['public and marked living', person([], 1, 'public'), defaults, false],
    ['marked living with a dated death', person([fact('DEAT', 1900)], 1), defaults, true],
    ['an undated death only', person([fact('DEAT')]), defaults, false],
    ['marked deceased, no facts', person([], 0), defaults, false],
    ['no facts at all', person([]), defaults, true],
    ['a shielded placeholder without facts', person([], null, 'shielded'), defaults, true],
    ['an unknown privacy value with a birth of 1800', person([fact('BIRT', 1800)], null, 'odd'), defaults, false],
    ['an unknown living value with a birth of 1800', person([fact('BIRT', 1800)], 7), defaults, false],
    ['a confirmation of 1800 and no birth', person([fact('CONF', 1800)]), defaults, true],
    ['an undated baptism, then a birth of 1850', person([fact('BAPM'), fact('BIRT', 1850)]), defaults, false],
    ['born 1916: 109 years ago', person([fact('BIRT', 1916)]), defaults, true],
    ['born 1915: 110 years ago', person([fact('BIRT', 1915)]), defaults, false],
    ['christened 1916', person([fact('CHR', 1916)]), defaults, true],
    ['died 1996 with 30 years', person([fact('DEAT', 1996)]), deceased30, true],
    ['died 1995 with 30 years', person([fact('DEAT', 1995)]), deceased30, false],
    ['buried 1996 with 30 years', person([fact('BURI', 1996)]), deceased30, true],
    ['an undated burial with 30 years', person([fact('BURI')]), deceased30, false],
    ['marked deceased, born 2000, with 30 years and no death year', person([fact('BIRT', 2000)], 0), deceased30, false],
    ['died 2020 with the default 0', person([fact('DEAT', 2020)]), defaults, false],
  ])('%s: %s', (_case, who, rules, expected) => {
    expect(isProtected(who, rules, in2025)).toBe(expected)
  })

  it('takes the calendar year in UTC: 1 January 2026 00:30 one hour ahead of UTC is still 2025', () => {
    const moment = new Date('2026-01-01T00:30:00+01:00')
    expect(isProtected(person([fact('BIRT', 1915)]), defaults, moment)).toBe(false)
    expect(isProtected(person([fact('BIRT', 1916)]), defaults, moment)).toBe(true)
  })

  it.each([
    ['a birth of 1930, then one of 1900', [fact('BIRT', 1930), fact('BIRT', 1900)], defaults, true],
    ['a birth of 1900, then one of 1930', [fact('BIRT', 1900), fact('BIRT', 1930)], defaults, false],
    ['a birth of 1915, then a baptism of 1916', [fact('BIRT', 1915), fact('BAPM', 1916)], defaults, false],
    ['a baptism of 1916, then a birth of 1915', [fact('BAPM', 1916), fact('BIRT', 1915)], defaults, true],
    ['an undated birth, then a christening of 1916', [fact('BIRT'), fact('CHR', 1916)], defaults, true],
    ['a confirmation of 1990, then a birth of 1900', [fact('CONF', 1990), fact('BIRT', 1900)], defaults, false],
    ['a death of 1996, then a burial of 1990, with 30 years', [fact('DEAT', 1996), fact('BURI', 1990)], deceased30, true],
    ['a burial of 1990, then a death of 1996, with 30 years', [fact('BURI', 1990), fact('DEAT', 1996)], deceased30, false],
    ['an undated death, then a cremation of 1996, with 30 years', [fact('DEAT'), fact('CREM', 1996)], deceased30, true],
    ['a death of 1995, then a burial of 1996, with 30 years', [fact('DEAT', 1995), fact('BURI', 1996)], deceased30, false],
  ])('lets the first fact of a kind with a year decide: %s', (_case, facts, rules, expected) => {
    expect(isProtected(person(facts), rules, in2025)).toBe(expected)
  })
})

describe('yearOfDatePart', () => {
  it.each([
    ['1850-03-12', 1850],
    ['1850', 1850],
    ['0850-01', 850],
    ['-044', -44],
    ['about 1850', null],
    ['18', null],
    [null, null],
  ])('reads %s as %s', (text, year) => {
    expect(yearOfDatePart(text)).toBe(year)
  })
})

describe('reportPrivacyOf', () => {
  it.each([
    ['nothing stored', null, { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'label' }],
    ['only enabled false', { privacy: { enabled: false } }, { enabled: false, livingWithinYears: 110, deceasedWithinYears: 0, display: 'label' }],
    ['thresholds and display', { privacy: { livingWithinYears: 90, display: 'omit' } }, { enabled: true, livingWithinYears: 90, deceasedWithinYears: 0, display: 'omit' }],
    ['a privacy part that is no object', { privacy: 'aan' }, { enabled: true, livingWithinYears: 110, deceasedWithinYears: 0, display: 'label' }],
  ])('merges %s over the defaults', (_case, stored, expected) => {
    expect(reportPrivacyOf(stored)).toEqual(expected)
  })
})
