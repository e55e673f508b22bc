// The duplicate finders: the tree-wide one compares persons within blocks (same
// surname, same surname prefix and initial, same parent), and outside the siblings only
// those born near each other, so the number of pairs looked at stays near linear; the per-person one looks for look-alikes of one person.
import { foldText } from '@/records/names'
import { queryByIds } from '@/tree/idChunks'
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

/** The candidates among the profiles (in the order the persons were read), best first; equal scores keep the order found. */
export function duplicatePairs(
  profiles: readonly DuplicateProfile[],
  lookup: NameVariantLookup,
  notDuplicates: ReadonlySet<string>,
  { minScore = defaultMinScore, limit }: FindOptions = {},
): DuplicateCandidate[] {
  const blocking = new Blocking(profiles, lookup)
  const kept = new RankedCandidates(minScore, limit)
  // Far pairs outside sibling blocks are never visited: where they meet first, the year test skips them.
  for (const { at, siblings, groups } of blocking.blocks) {
    groups.forEach((group, inBlock) => {
      const consider = (i: number, j: number) => {
        const [a, b] = [group[i], group[j]]
        if (blocking.metEarlier(a, b, at, inBlock)) return
        const [one, other] = [profiles[a], profiles[b]]
        if (notDuplicates.size > 0 && notDuplicates.has(pairKey(one.id, other.id))) return
        kept.add(scoreDuplicatePair(one, other, lookup))
      }
      if (siblings) eachPair(group.length, consider)
      else eachNearPair(group, blocking.years, consider)
    })
  }
  return kept.list()
}

export async function findDuplicates(db: Db, options: FindOptions = {}): Promise<DuplicateCandidate[]> {
  const [profiles, lookup, notDuplicates] = await Promise.all([loadDuplicateProfiles(db), nameVariantLookup(db), loadNotDuplicatePairs(db)])
  return duplicatePairs([...profiles.values()], lookup, notDuplicates, options)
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
  const kept = new RankedCandidates(minScore, limit)
  for (const other of profiles.values()) if (!notDuplicates.has(pairKey(personId, other.id))) kept.add(scoreDuplicatePair(person, other, lookup))
  return kept.list()
}
