import { descendantIds } from '@/records/relationships/familyLinks'
import type { TreeDb } from '@/tree/TreeDb'

export const descendantGenerations = 60

/**
 * Everyone descending from the person through any kind of parent link, the person
 * excluded (links in a circle lead back to it). One read per generation; each person
 * is walked once, so the work stays linear in the number of descendants.
 */
export async function descendantSet(db: Pick<TreeDb, 'query'>, personId: string, maxGenerations = descendantGenerations): Promise<Set<string>> {
  const found = await descendantIds(db, personId, { maxGenerations })
  found.delete(personId)
  return found
}
