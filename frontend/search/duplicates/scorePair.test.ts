import { describe, expect, it } from 'vitest'
import { dateInterval } from '../checks/dateInterval'
import { editDistance } from './editDistance'
import { variantLookupOf } from './nameVariantLookup'
import type { DuplicateProfile } from './profiles'
import { pairKey, scoreDuplicatePair } from './scorePair'

function profile(id: string, more: Partial<DuplicateProfile> = {}): DuplicateProfile {
  const given = more.given ?? 'jan'
  return {
    id,
    sex: 'U',
    given,
    firstGiven: given.split(' ')[0],
    nick: '',
    surname: 'visser',
    birthPlace: '',
    parents: new Set(),
    partners: new Set(),
    ...more,
  }
}

const exact = (year: number, month?: number, day?: number) => dateInterval({ kind: 'exact', date: { year, month, day } })
const none = variantLookupOf([])
const keys = (a: DuplicateProfile, b: DuplicateProfile, lookup = none) => scoreDuplicatePair(a, b, lookup).reasons.map((reason) => reason.key)

describe('editDistance', () => {
  it.each([
    ['visser', 'visser', 2, 0],
    ['visser', 'fisser', 2, 1],
    ['visser', 'vissers', 1, 1],
    ['jan', 'johannes', 2, 3],
    ['abcd', 'wxyz', 1, 2],
    ['', 'ab', 2, 2],
  ])('%s to %s with max %i is %i', (a, b, max, distance) => {
    expect(editDistance(a, b, max)).toBe(distance)
  })
})

describe('scoring a pair', () => {
  it('adds up the table and gives the reasons in the order found', () => {
    const a = profile('a', { given: 'jan pieter', sex: 'M', birth: exact(1850, 3, 1), parents: new Set(['f', 'm']), birthPlace: 'sneek' })
    const b = profile('b', { given: 'jan pieter', sex: 'M', birth: exact(1850, 3, 1), parents: new Set(['f', 'm']), birthPlace: 'sneek' })
    const scored = scoreDuplicatePair(a, b, none)
    expect(scored.reasons).toEqual([
      { key: 'given.exact', points: 30 },
      { key: 'surname.exact', points: 20 },
      { key: 'birth.exact', points: 25 },
      { key: 'birth.place', points: 5 },
      { key: 'parents.both', points: 20 },
      { key: 'sex.same', points: 5 },
    ])
    expect(scored.score).toBe(100)
  })

  it('gives Jan Pieter and Jan the first given name only: 46 before anything else', () => {
    expect(scoreDuplicatePair(profile('a', { given: 'jan pieter' }), profile('b'), none).score).toBe(46)
  })

  it.each([
    ['j.', 'johannes', 'given.initial'],
    ['johannes', 'johannis', 'given.similar'],
    ['jo', 'pieter', null],
  ])('first given names %s and %s give %s', (one, other, reason) => {
    expect(keys(profile('a', { given: one }), profile('b', { given: other }))[0]).toBe(reason ?? 'surname.exact')
  })

  it('takes spelling variants from the thesaurus and otherwise near spellings', () => {
    const lookup = variantLookupOf([
      { kind: 'surname', canonical: 'Visser', variant: 'Fisser' },
      { kind: 'given', canonical: 'Johannes', variant: 'Jan' },
    ])
    expect(keys(profile('a', { surname: 'fisser' }), profile('b'), lookup)).toEqual(['given.exact', 'surname.variant'])
    expect(keys(profile('a', { surname: 'fisser' }), profile('b'))).toEqual(['given.exact', 'surname.similar'])
    expect(keys(profile('a', { given: 'johannes' }), profile('b'), lookup)).toEqual(['given.variant', 'surname.exact'])
    expect(keys(profile('a', { nick: 'jan', given: 'johannes' }), profile('b'))).toEqual(['given.nickname', 'surname.exact'])
  })

  it.each([
    ['1 March and 20 May 1850, both exact', exact(1850, 3, 1), exact(1850, 5, 20), 'birth.near'],
    ['1850 and 20 May 1850', exact(1850), exact(1850, 5, 20), 'birth.sameYear'],
    ['1850 and 1853', exact(1850), exact(1853), null],
    ['1850 and 1860', exact(1850), exact(1860), 'birth.conflict'],
    ['about 1850 and 1851', dateInterval({ kind: 'about', date: { year: 1850 } }), exact(1851), 'birth.sameYear'],
    ['before 1850 and 1850', dateInterval({ kind: 'before', date: { year: 1850 } }), exact(1850), null],
  ])('births %s: %s', (_text, one, other, reason) => {
    const found = keys(profile('a', { birth: one }), profile('b', { birth: other }))
    expect(found.slice(2)).toEqual(reason ? [reason] : [])
  })

  it('costs a man and a woman 50 points and never goes below 0', () => {
    expect(keys(profile('a', { sex: 'M' }), profile('b', { sex: 'F' }))).toContain('sex.conflict')
    expect(scoreDuplicatePair(profile('a', { sex: 'M', birth: exact(1800) }), profile('b', { sex: 'F', birth: exact(1900) }), none).score).toBe(0)
  })

  it('keys a pair the same either way round', () => {
    expect(pairKey('b', 'a')).toBe('a|b')
    expect(pairKey('a', 'b')).toBe('a|b')
  })
})
