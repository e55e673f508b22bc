// The duplicate finders: the tree-wide one compares persons within blocks (same
// surname, same surname prefix and initial, same parent), and outside the siblings only
// those born near each other, so the number of pairs looked at stays near linear; the per-person one looks for look-alikes of one person.
import { foldText } from '@/records/names'
import { queryByIds } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { nameVariantLookup } from './nameVariantLookup'
import { loadNotDuplicatePairs } from './notDuplicatePairs'
import { birthYearOf, loadDuplicateProfiles, type DuplicateProfile } from './profiles'
import { pairKey, scoreDuplicatePair, type DuplicateCandidate } from './scorePair'

type Db = Pick<TreeDb, 'query'>

export interface FindOptions {
  minScore?: number
  limit?: number
}

export const defaultMinScore = 60

/** Above this many members a prefix block says too little to be worth comparing. */
const largeBlock = 150
/** Width in years of the windows a large surname block is cut into. */
const windowYears = 6
/** Outside sibling blocks, pairs born further apart than this are not scored. */
const maxYearGap = 8

/** Best first; equal scores keep the order found. Cut to the limit when one is given. */
function ranked(candidates: DuplicateCandidate[], limit: number | undefined): DuplicateCandidate[] {
  const sorted = candidates.map((candidate, order) => ({ candidate, order })).sort((x, y) => y.candidate.score - x.candidate.score || x.order - y.order)
  const list = sorted.map(({ candidate }) => candidate)
  return limit === undefined ? list : list.slice(0, limit)
}

/** The blocks of the profiles in the order first used. */
function blocksOf(profiles: Iterable<DuplicateProfile>, canonicalSurname: (surname: string) => string): Map<string, DuplicateProfile[]> {
  const blocks = new Map<string, DuplicateProfile[]>()
  const put = (key: string, profile: DuplicateProfile) => {
    const members = blocks.get(key)
    if (members) members.push(profile)
    else blocks.set(key, [profile])
  }
  for (const profile of profiles) {
    if (profile.surname) put(`s:${canonicalSurname(profile.surname)}`, profile)
    if (profile.surname.length >= 4) put(`p:${profile.surname.slice(0, 4)}:${profile.firstGiven.slice(0, 1)}`, profile)
    for (const parent of profile.parents) put(`parent:${parent}`, profile)
  }
  return blocks
}

/**
 * A large surname block cut by initial and six-year window of birth; a member with a
 * birth year also joins the window shifted by three years, so neighbouring windows overlap.
 */
function subBlocks(members: DuplicateProfile[]): DuplicateProfile[][] {
  const windows = new Map<string, DuplicateProfile[]>()
  const put = (key: string, profile: DuplicateProfile) => {
    const list = windows.get(key)
    if (list) list.push(profile)
    else windows.set(key, [profile])
  }
  for (const profile of members) {
    const initial = profile.firstGiven.slice(0, 1)
    const year = birthYearOf(profile)
    if (year === null) {
      put(`${initial}|?`, profile)
      continue
    }
    const window = Math.floor(year / windowYears)
    const shifted = Math.floor((year + windowYears / 2) / windowYears)
    put(`${initial}|${window}`, profile)
    if (shifted !== window) put(`${initial}|${shifted}`, profile)
  }
  return [...windows.values()]
}

/**
 * The pairs (i < j, by place in the group) a block outside the siblings scores: those
 * with a member of unknown birth year and those born at most the year gap apart, found
 * along the members sorted by year, so a block costs about its near pairs.
 */
function nearPairs(group: DuplicateProfile[], yearOf: (profile: DuplicateProfile) => number | null | undefined): [number, number][] {
  const pairs: [number, number][] = []
  const dated: { at: number; year: number }[] = []
  group.forEach((profile, at) => {
    const year = yearOf(profile)
    if (year != null) {
      dated.push({ at, year })
      return
    }
    // With every dated member, and with the undated ones after it.
    group.forEach((other, to) => {
      if (to !== at && (yearOf(other) != null || to > at)) pairs.push(at < to ? [at, to] : [to, at])
    })
  })
  dated.sort((x, y) => x.year - y.year)
  for (let x = 0; x < dated.length; x++) {
    for (let y = x + 1; y < dated.length && dated[y].year - dated[x].year <= maxYearGap; y++) {
      const [i, j] = [dated[x].at, dated[y].at]
      pairs.push(i < j ? [i, j] : [j, i])
    }
  }
  return pairs.sort((p, q) => p[0] - q[0] || p[1] - q[1])
}

export async function findDuplicates(db: Db, { minScore = defaultMinScore, limit }: FindOptions = {}): Promise<DuplicateCandidate[]> {
  const [profiles, lookup, notDuplicates] = await Promise.all([loadDuplicateProfiles(db), nameVariantLookup(db), loadNotDuplicatePairs(db)])
  const birthYears = new Map<string, number | null>()
  for (const profile of profiles.values()) birthYears.set(profile.id, birthYearOf(profile))
  const yearOf = (profile: DuplicateProfile) => birthYears.get(profile.id)
  const blocks = blocksOf(profiles.values(), (surname) => lookup('surname', surname))
  const blockAt = new Map([...blocks.keys()].map((key, at) => [key, at]))

  // A pair is considered once, where it first meets: a pair the year test passes over
  // there is not scored again in a later block, a sibling block included. Such far pairs
  // are not kept: they meet only in a surname or prefix block compared whole (the
  // windows of a large one hold no pair that far apart), which tells whether it came first.
  const met = new Set<string>()
  const metFarBefore = (a: DuplicateProfile, b: DuplicateProfile, at: number) =>
    [a.surname && `s:${lookup('surname', a.surname)}`, a.surname.length >= 4 && `p:${a.surname.slice(0, 4)}:${a.firstGiven.slice(0, 1)}`].some((key) => {
      if (!key) return false
      const members = blocks.get(key)!
      return blockAt.get(key)! < at && members.length <= largeBlock && members.includes(b)
    })
  const kept: DuplicateCandidate[] = []
  const consider = (a: DuplicateProfile, b: DuplicateProfile) => {
    if (a.id === b.id) return
    const pair = pairKey(a.id, b.id)
    if (met.has(pair)) return
    met.add(pair)
    if (notDuplicates.has(pair)) return
    const candidate = scoreDuplicatePair(a, b, lookup)
    if (candidate.score >= minScore) kept.push(candidate)
  }
  for (const [key, members] of blocks) {
    if (members.length < 2) continue
    if (key.startsWith('parent:')) {
      const at = blockAt.get(key)!
      for (let i = 0; i < members.length; i++) {
        for (let j = i + 1; j < members.length; j++) {
          const [a, b] = [members[i], members[j]]
          const [yearA, yearB] = [yearOf(a), yearOf(b)]
          const far = yearA != null && yearB != null && Math.abs(yearA - yearB) > maxYearGap
          if (!(far && metFarBefore(a, b, at))) consider(a, b)
        }
      }
      continue
    }
    if (key.startsWith('p:') && members.length > largeBlock) continue
    for (const group of members.length > largeBlock ? subBlocks(members) : [members]) {
      for (const [i, j] of nearPairs(group, yearOf)) consider(group[i], group[j])
    }
  }
  return ranked(kept, limit)
}

/** Persons with a name whose folded surname equals this one or begins with its first four letters (all of a shorter one). */
async function surnameLookAlikes(db: Db, surname: string): Promise<string[]> {
  // Folding happens here, not in SQL: SQLite's lower() leaves accented letters as they are.
  // Each spelling in the tree is folded once, then only the persons of the matching ones are read.
  const prefix = surname.slice(0, 4)
  const spellings = await queryPacked<[string]>(db, 'surname', "FROM (SELECT DISTINCT surname FROM names WHERE surname IS NOT NULL AND surname <> '')")
  const matching = spellings.map(([spelling]) => spelling).filter((spelling) => {
    const folded = foldText(spelling)
    return folded === surname || folded.startsWith(prefix)
  })
  const rows = await queryByIds<{ person_id: string }>(db, matching, (list) => `SELECT DISTINCT person_id FROM names WHERE surname IN (${list})`)
  return rows.map((row) => row.person_id)
}

export async function findDuplicatesFor(db: Db, personId: string, { minScore = defaultMinScore, limit }: FindOptions = {}): Promise<DuplicateCandidate[]> {
  const person = (await loadDuplicateProfiles(db, [personId])).get(personId)
  if (!person) return []
  const found = new Set<string>()
  if (person.surname) for (const id of await surnameLookAlikes(db, person.surname)) found.add(id)
  if (person.parents.size > 0) {
    const parents = [...person.parents]
    const siblings = await queryByIds<{ child_id: string }>(db, parents, (list) => `SELECT child_id FROM parent_child WHERE parent_id IN (${list})`)
    for (const { child_id: id } of siblings) found.add(id)
  }
  found.delete(personId)
  if (found.size === 0) return []
  const [profiles, lookup, notDuplicates] = await Promise.all([loadDuplicateProfiles(db, [...found]), nameVariantLookup(db), loadNotDuplicatePairs(db)])
  const kept: DuplicateCandidate[] = []
  for (const other of profiles.values()) {
    if (notDuplicates.has(pairKey(personId, other.id))) continue
    const candidate = scoreDuplicatePair(person, other, lookup)
    if (candidate.score >= minScore) kept.push(candidate)
  }
  return ranked(kept, limit)
}
