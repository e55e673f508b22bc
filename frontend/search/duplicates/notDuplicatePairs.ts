import type { TreeDb } from '@/tree/TreeDb'
import { queryPacked } from '@/tree/packedRows'
import { pairKey } from './scorePair'

/** The keys of every pair marked as two different persons. */
export async function loadNotDuplicatePairs(db: Pick<TreeDb, 'query'>): Promise<Set<string>> {
  const rows = await queryPacked<[string, string]>(db, 'person_a, person_b', 'FROM not_duplicates')
  return new Set(rows.map(([a, b]) => pairKey(a, b)))
}
