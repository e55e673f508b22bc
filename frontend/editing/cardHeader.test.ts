import { describe, expect, it } from 'vitest'
import { NO_DATE, type GenDate } from '@/records/dates'
import { exact } from '@/records/dates/dateBuilders.testing'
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
