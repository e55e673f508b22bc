import { describe, expect, it } from 'vitest'
import { YEAR_DAYS, type DateInterval } from '../checks/dateInterval'
import { duplicatePairSteps, duplicatePairs } from './findDuplicates'
import { variantLookupOf, type NameVariantLookup } from './nameVariantLookup'
import { birthYearOf, type DuplicateProfile } from './profiles'
import { pairKey, scoreDuplicatePair, type DuplicateCandidate } from './scorePair'

/**
 * The finder's rule read word for word: the blocks made in the order of first use, a
 * large surname block cut into windows, every pair of every (sub-)block in member order,
 * a record of each pair met, the year test outside sibling blocks.
 */
function byThePlainRule(profiles: readonly DuplicateProfile[], lookup: NameVariantLookup, notDuplicates: ReadonlySet<string>, minScore: number): DuplicateCandidate[] {
  const blocks = new Map<string, DuplicateProfile[]>()
  const put = (key: string, profile: DuplicateProfile) => blocks.set(key, [...(blocks.get(key) ?? []), profile])
  for (const profile of profiles) {
    if (profile.surname) put(`s:${lookup('surname', profile.surname)}`, profile)
    if (profile.surname.length >= 4) put(`p:${profile.surname.slice(0, 4)}:${profile.firstGiven.slice(0, 1)}`, profile)
    for (const parent of profile.parents) put(`parent:${parent}`, profile)
  }
  const windows = (members: DuplicateProfile[]) => {
    const groups = new Map<string, DuplicateProfile[]>()
    const join = (key: string, profile: DuplicateProfile) => groups.set(key, [...(groups.get(key) ?? []), profile])
    for (const profile of members) {
      const initial = profile.firstGiven.slice(0, 1)
      const year = birthYearOf(profile)
      if (year === null) join(`${initial}|?`, profile)
      else {
        join(`${initial}|${Math.floor(year / 6)}`, profile)
        if (Math.floor((year + 3) / 6) !== Math.floor(year / 6)) join(`${initial}|${Math.floor((year + 3) / 6)}`, profile)
      }
    }
    return [...groups.values()]
  }
  const met = new Set<string>()
  const kept: DuplicateCandidate[] = []
  for (const [key, members] of blocks) {
    if (members.length < 2 || (key.startsWith('p:') && members.length > 150)) continue
    const siblings = key.startsWith('parent:')
    for (const group of !siblings && members.length > 150 ? windows(members) : [members]) {
      for (let i = 0; i < group.length; i++) {
        for (let j = i + 1; j < group.length; j++) {
          const [a, b] = [group[i], group[j]]
          const pair = pairKey(a.id, b.id)
          if (met.has(pair)) continue
          met.add(pair)
          if (notDuplicates.has(pair)) continue
          const [yearA, yearB] = [birthYearOf(a), birthYearOf(b)]
          if (!siblings && yearA !== null && yearB !== null && Math.abs(yearA - yearB) > 8) continue
          const candidate = scoreDuplicatePair(a, b, lookup)
          if (candidate.score >= minScore) kept.push(candidate)
        }
      }
    }
  }
  return kept.map((candidate, order) => ({ candidate, order })).sort((x, y) => y.candidate.score - x.candidate.score || x.order - y.order).map(({ candidate }) => candidate)
}

/** A small deterministic stream of numbers in [0, 1). */
function random(seed: number): () => number {
  let state = seed
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648
    return state / 2147483648
  }
}

const yearZero = 1721060

function born(year: number, precision: 'day' | 'year' | 'about' | 'before'): DateInterval {
  const lo = Math.ceil(yearZero + year * YEAR_DAYS) + 120
  if (precision === 'day') return { lo, hi: lo, precision: 'day', kind: 'exact' }
  if (precision === 'before') return { lo: null, hi: lo, precision: 'year', kind: 'before' }
  const start = Math.ceil(yearZero + year * YEAR_DAYS)
  const end = Math.ceil(yearZero + (year + 1) * YEAR_DAYS) - 1
  return precision === 'year' ? { lo: start, hi: end, precision: 'year', kind: 'exact' } : { lo: start - 365, hi: end + 365, precision: 'year', kind: 'about' }
}

/**
 * Profiles of 900 persons: one surname of well over 150 bearers (cut into windows), one
 * written two ways that the variants join, prefix blocks above and below 150, short
 * and missing surnames, look-alike given names, dates of every precision near window
 * edges and none, siblings near and far apart, re-entered persons and shared partners.
 */
function generatedProfiles(): DuplicateProfile[] {
  const next = random(58)
  const pick = <T,>(items: readonly T[]) => items[Math.floor(next() * items.length)]
  const surnames = ['hoekstra', 'hoekstra', 'hoekstra', 'hoekstra', 'hoekstra', 'visser', 'visscher', 'bos', 'dijkstra', 'dijkema', 'de vries', '', 'postma', 'hoeks']
  const givens = ['jan', 'jan pieter', 'johannes', 'j.', 'jacob', 'jelle', 'hendrik', 'hendrikus', 'anna', 'antje', 'klaas', 'klaes', 'sjoerd', 'geertje']
  const profiles: DuplicateProfile[] = []
  for (let i = 0; i < 900; i++) {
    const copyOf = i >= 750 ? profiles[Math.floor(next() * 750)] : undefined
    const given = copyOf && next() < 0.7 ? copyOf.given : pick(givens)
    const year = 1800 + Math.floor(next() * 60)
    const precision = pick(['day', 'day', 'year', 'about', 'before'] as const)
    const parents = new Set<string>()
    if (next() < 0.4) parents.add(`f${Math.floor(next() * 40)}`)
    if (next() < 0.3) parents.add(`m${Math.floor(next() * 40)}`)
    profiles.push({
      id: `p${String(i).padStart(3, '0')}`,
      sex: pick(['M', 'F', 'U']),
      given,
      firstGiven: given.split(' ')[0],
      nick: next() < 0.05 ? 'jan' : '',
      surname: copyOf && next() < 0.8 ? copyOf.surname : pick(surnames),
      birth: copyOf && next() < 0.6 ? copyOf.birth : next() < 0.12 ? undefined : born(year, precision),
      death: next() < 0.3 ? born(year + 60, 'year') : undefined,
      birthPlace: next() < 0.3 ? pick(['sneek', 'bolsward']) : '',
      parents: copyOf && next() < 0.5 ? copyOf.parents : parents,
      partners: next() < 0.05 ? new Set(['r1']) : new Set(),
    })
  }
  return profiles
}

describe('the pairs the blocks find', () => {
  const profiles = generatedProfiles()
  const lookup = variantLookupOf([{ kind: 'surname', canonical: 'Visser', variant: 'Visscher' }])
  const notDuplicates = new Set([pairKey(profiles[750].id, profiles[751].id), pairKey(profiles[3].id, profiles[17].id)])
  const listed = (candidates: DuplicateCandidate[]) => candidates.map(({ a, b, score, reasons }) => `${a}|${b} ${score} ${reasons.map((reason) => reason.key).join(',')}`)

  it('covers the blocks that matter: a surname block past 150, prefix blocks on both sides of 150', () => {
    expect(profiles.filter((profile) => profile.surname === 'hoekstra').length).toBeGreaterThan(150)
    const prefixSizes = new Map<string, number>()
    for (const { surname, firstGiven } of profiles) {
      const key = `${surname.slice(0, 4)}:${firstGiven[0]}`
      if (surname.length >= 4) prefixSizes.set(key, (prefixSizes.get(key) ?? 0) + 1)
    }
    expect([...prefixSizes.values()].some((size) => size > 150)).toBe(true)
    expect([...prefixSizes.values()].some((size) => size > 1 && size <= 150)).toBe(true)
  })

  it.each([0, 40, 60])('are those of the rule read word for word, in its order, from score %i', (minScore) => {
    const expected = byThePlainRule(profiles, lookup, notDuplicates, minScore)
    expect(expected.length).toBeGreaterThan(minScore === 60 ? 20 : 500)
    expect(listed(duplicatePairs(profiles, lookup, notDuplicates, { minScore }))).toEqual(listed(expected))
  })

  it.each([1, 7, 50, 100_000])('cut to a limit of %i are the first of the whole list', (limit) => {
    const whole = duplicatePairs(profiles, lookup, notDuplicates, { minScore: 20 })
    expect(listed(duplicatePairs(profiles, lookup, notDuplicates, { minScore: 20, limit }))).toEqual(listed(whole.slice(0, limit)))
  })

  it('come from a pass that pauses every thousand pairs or so, and a paused pass finds the same list', () => {
    // Every pair scored is first looked up among the pairs marked as no duplicates.
    let scored = 0
    const counting = { size: notDuplicates.size, has: (key: string) => (scored++, notDuplicates.has(key)) } as ReadonlySet<string>
    const steps = duplicatePairSteps(profiles, lookup, counting, { minScore: 0 })
    let pauses = 0
    let longestRun = 0
    let next = steps.next()
    for (let since = scored; !next.done; next = steps.next()) {
      pauses++
      longestRun = Math.max(longestRun, scored - since)
      since = scored
    }
    expect(pauses).toBeGreaterThan(20)
    expect(longestRun).toBeLessThan(3_000)
    expect(listed(next.value)).toEqual(listed(duplicatePairs(profiles, lookup, notDuplicates, { minScore: 0 })))
  })
})
