// How alike two persons are: a fixed table of points over names, dates, birthplace,
// parents, partners and sex, summed and held between 0 and 100.
import { YEAR_DAYS, type DateInterval } from '../checks/dateInterval'
import { editDistance } from './editDistance'
import type { NameVariantLookup } from './nameVariantLookup'
import type { DuplicateProfile } from './profiles'

export const reasonPoints = {
  'given.exact': 30,
  'given.first': 26,
  'given.variant': 22,
  'given.nickname': 14,
  'given.initial': 12,
  'given.similar': 16,
  'surname.exact': 20,
  'surname.variant': 16,
  'surname.similar': 12,
  'birth.exact': 25,
  'birth.sameYear': 15,
  'birth.near': 8,
  'birth.conflict': -30,
  'death.same': 6,
  'death.conflict': -20,
  'birth.place': 5,
  'parents.both': 20,
  'parents.one': 15,
  'partners.shared': 10,
  'sex.same': 5,
  'sex.conflict': -50,
} as const

export type ReasonKey = keyof typeof reasonPoints

export interface DuplicateReason {
  key: ReasonKey
  points: number
}

export interface DuplicateCandidate {
  a: string
  b: string
  score: number
  reasons: DuplicateReason[]
}

/** The key of a pair whichever way round it is given: the smaller id first. */
export function pairKey(a: string, b: string): string {
  return a < b ? `${a}|${b}` : `${b}|${a}`
}

function givenReason(a: DuplicateProfile, b: DuplicateProfile, lookup: NameVariantLookup): ReasonKey | null {
  if (!a.given || !b.given) return null
  if (a.given === b.given) return 'given.exact'
  if (a.firstGiven === b.firstGiven) return 'given.first'
  if (lookup('given', a.firstGiven) === lookup('given', b.firstGiven)) return 'given.variant'
  if ((a.nick && (a.nick === b.firstGiven || a.nick === b.nick)) || (b.nick && b.nick === a.firstGiven)) return 'given.nickname'
  const [shorter, longer] = b.firstGiven.length < a.firstGiven.length ? [b.firstGiven, a.firstGiven] : [a.firstGiven, b.firstGiven]
  if (shorter.length <= 2) return longer.startsWith(shorter.replace('.', '')) ? 'given.initial' : null
  if (shorter.length >= 4 && editDistance(shorter, longer, 1) <= 1) return 'given.similar'
  return null
}

function surnameReason(a: DuplicateProfile, b: DuplicateProfile, lookup: NameVariantLookup): ReasonKey | null {
  if (!a.surname || !b.surname) return null
  if (a.surname === b.surname) return 'surname.exact'
  if (lookup('surname', a.surname) === lookup('surname', b.surname)) return 'surname.variant'
  if (a.surname.length >= 4 && editDistance(a.surname, b.surname, 1) <= 1) return 'surname.similar'
  return null
}

/** Years between two spans, 0 when they overlap; null unless all four bounds are known. */
function gapYears(a: DateInterval | undefined, b: DateInterval | undefined): number | null {
  if (!a || !b || a.lo === null || a.hi === null || b.lo === null || b.hi === null) return null
  return Math.max(0, Math.max(a.lo, b.lo) - Math.min(a.hi, b.hi)) / YEAR_DAYS
}

function birthReason(a: DuplicateProfile, b: DuplicateProfile): ReasonKey | null {
  const gap = gapYears(a.birth, b.birth)
  if (gap === null) return null
  if (a.birth!.precision === 'day' && b.birth!.precision === 'day' && a.birth!.lo === b.birth!.lo) return 'birth.exact'
  if (gap === 0) return 'birth.sameYear'
  if (gap <= 2) return 'birth.near'
  return gap > 5 ? 'birth.conflict' : null
}

function deathReason(a: DuplicateProfile, b: DuplicateProfile): ReasonKey | null {
  const gap = gapYears(a.death, b.death)
  if (gap === null) return null
  if (gap === 0) return 'death.same'
  return gap > 5 ? 'death.conflict' : null
}

function sharedCount(a: ReadonlySet<string>, b: ReadonlySet<string>): number {
  let shared = 0
  for (const id of a) if (b.has(id)) shared++
  return shared
}

export function scoreDuplicatePair(a: DuplicateProfile, b: DuplicateProfile, lookup: NameVariantLookup): DuplicateCandidate {
  const keys: (ReasonKey | null)[] = [givenReason(a, b, lookup), surnameReason(a, b, lookup), birthReason(a, b), deathReason(a, b)]
  if (a.birthPlace && a.birthPlace === b.birthPlace) keys.push('birth.place')
  const parents = sharedCount(a.parents, b.parents)
  keys.push(parents >= 2 ? 'parents.both' : parents === 1 ? 'parents.one' : null)
  if (sharedCount(a.partners, b.partners) > 0) keys.push('partners.shared')
  if (a.sex !== 'U' && b.sex !== 'U') keys.push(a.sex === b.sex ? 'sex.same' : 'sex.conflict')
  const reasons = keys.filter((key): key is ReasonKey => key !== null).map((key) => ({ key, points: reasonPoints[key] }))
  const sum = reasons.reduce((total, reason) => total + reason.points, 0)
  return { a: a.id, b: b.id, score: Math.min(100, Math.max(0, sum)), reasons }
}
