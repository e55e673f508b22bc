import { describe, expect, it } from 'vitest'
import { NO_DATE, type GenDate } from '@/records/dates'
import { between, exact, part, single } from '@/records/dates/dateBuilders.testing'
import { currentOccupation, headerYears, kinshipBadge } from './cardHeader'

const occupation = (description: string | null, date: GenDate = NO_DATE, type = 'OCCU') => ({ type, description, date })

describe('the header occupation', () => {
  it.each([
    ['the latest of two dated ones', [occupation('bakker', exact(1875)), occupation('molenaar', exact(1880))], 'molenaar'],
    ['the first of two undated ones', [occupation('bakker'), occupation('molenaar')], 'bakker'],
    ['a dated one over an undated one', [occupation('bakker'), occupation('molenaar', exact(1700))], 'molenaar'],
    ['none without a description or of another type', [occupation(null, exact(1900)), occupation('Sneek', exact(1900), 'RESI')], null],
  ])('is %s', (_case, facts, expected) => {
    expect(currentOccupation(facts)).toBe(expected)
  })
})

describe('the header years', () => {
  it.each([
    ['both years with the age', exact(1850, 3, 10), exact(1920, 3, 9), true, { years: '1850 – 1920', age: 69 }],
    ['both years without the age', exact(1850, 3, 10), exact(1920, 3, 9), false, { years: '1850 – 1920', age: null }],
    ['only the birth', exact(1850), undefined, true, { years: '1850 –', age: null }],
    ['only the death', undefined, exact(1920), true, { years: '? – 1920', age: null }],
    ['nothing', undefined, undefined, true, { years: '', age: null }],
  ])('reads %s', (_case, birth, death, withAge, expected) => {
    expect(headerYears(birth, death, withAge)).toEqual(expected)
  })

  it.each<[string, GenDate, GenDate | undefined, 'nl' | 'en', string]>([
    ['about and after in Dutch', single('about', 1642), single('after', 1700, 10), 'nl', 'ca. 1642 – na 1700'],
    ['about and after in English', single('about', 1642), single('after', 1700, 10), 'en', 'about 1642 – after 1700'],
    ['before, estimated and calculated', single('before', 1642, 1), single('estimated', 1700), 'nl', 'vóór 1642 – geschat 1700'],
    ['calculated alone, in English', single('calculated', 1642, 3, 4), undefined, 'en', 'calculated 1642 –'],
    ['a range, by its first year', between(part(1640), part(1645)), exact(1700), 'nl', '1640 – 1700'],
  ])('keeps the qualifiers: %s', (_case, birth, death, language, years) => {
    expect(headerYears(birth, death, false, language).years).toBe(years)
  })
})

describe('the kinship badge', () => {
  const none = { isReference: false, kekules: [], isDescendant: false }
  it.each([
    ['the reference person without numbers yet', { ...none, isReference: true, isDescendant: true }, true, { kind: 'reference', n: '1' }],
    ['an ancestor reached twice', { ...none, kekules: [12, 14] }, true, { kind: 'kekule', n: '12, 14' }],
    ['an ancestor with the numbers switched off', { ...none, kekules: [12] }, false, null],
    ['a descendant', { ...none, isDescendant: true }, true, { kind: 'descendant' }],
    ['an ancestor who is also a descendant, numbers off', { ...none, kekules: [5], isDescendant: true }, false, { kind: 'descendant' }],
    ['a stranger', none, true, null],
  ])('for %s', (_case, facts, showKekule, expected) => {
    expect(kinshipBadge(facts, showKekule)).toEqual(expected)
  })
})
