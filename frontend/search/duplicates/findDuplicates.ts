// The duplicate finders: the tree-wide one compares persons within blocks (same
// surname, same surname prefix and initial, same parent), and outside the siblings only
// those born near each other, so the number of pairs looked at stays near linear; the per-person one looks for look-alikes of one person.
import { foldText } from '@/records/names'
import { queryByIds } from '@/tree/idChunks'
import { Pacer, runSteps, type Steps } from '@/shell/lib/pacer'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { Blocking, eachNearPair, eachPair } from './duplicateBlocks'
import { nameVariantLookup, type NameVariantLookup } from './nameVariantLookup'
import { loadNotDuplicatePairs } from './notDuplicatePairs'
import { loadDuplicateProfiles, type DuplicateProfile } from './profiles'
import { RankedCandidates } from './rankedCandidates'
import { pairKey, scoreDuplicatePair, type DuplicateCandidate } from './scorePair'

type Db = Pick<TreeDb, 'query'>

export interface FindOptions {
  minScore?: number
  limit?: number
}

export const defaultMinScore = 60

/** Pairs looked at between two points where the pass may pause. */
const PAIRS_PER_STEP = 1024

/** The candidates among the profiles (in the order the persons were read), best first; equal scores keep the order found. In steps. */
export function* duplicatePairSteps(
  profiles: readonly DuplicateProfile[],
  lookup: NameVariantLookup,
  notDuplicates: ReadonlySet<string>,
  { minScore = defaultMinScore, limit }: FindOptions = {},
): Steps<DuplicateCandidate[]> {
  const blocking = yield* Blocking.of(profiles, lookup)
  const kept = new RankedCandidates(minScore, limit)
  let looked = 0
  let stepped = 0
  // Far pairs outside sibling blocks are never visited: where they meet first, the year test skips them.
  for (const { at, siblings, groups } of blocking.blocks) {
    for (let inBlock = 0; inBlock < groups.length; inBlock++) {
      const group = groups[inBlock]
      const consider = (i: number, j: number) => {
        looked++
        const [a, b] = [group[i], group[j]]
        if (blocking.metEarlier(a, b, at, inBlock)) return
        const [one, other] = [profiles[a], profiles[b]]
        if (notDuplicates.size > 0 && notDuplicates.has(pairKey(one.id, other.id))) return
        kept.add(scoreDuplicatePair(one, other, lookup))
      }
      const rows = siblings ? eachPair(group.length, consider) : eachNearPair(group, blocking.years, consider)
      // Most groups are a pair or two: the count of groups paces too.
      for (let row = rows.next(); !row.done; row = rows.next()) {
        if (looked - stepped < PAIRS_PER_STEP) continue
        stepped = looked
        yield
      }
      looked++
    }
  }
  return kept.list()
}

/** `duplicatePairSteps` run to the end at once. */
export function duplicatePairs(...args: Parameters<typeof duplicatePairSteps>): DuplicateCandidate[] {
  return runSteps(duplicatePairSteps(...args))
}

export async function findDuplicates(db: Db, options: FindOptions = {}): Promise<DuplicateCandidate[]> {
  const [profiles, lookup, notDuplicates] = await Promise.all([loadDuplicateProfiles(db), nameVariantLookup(db), loadNotDuplicatePairs(db)])
  return new Pacer().run(duplicatePairSteps(profiles, lookup, notDuplicates, options))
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
  const [person] = await loadDuplicateProfiles(db, [personId])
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
  const kept = new RankedCandidates(minScore, limit)
  for (const other of profiles) if (!notDuplicates.has(pairKey(personId, other.id))) kept.add(scoreDuplicatePair(person, other, lookup))
  return kept.list()
}
