// Every parent of each child, over links of every type, to find the children of a couple.
import { chunked, placeholderList } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'
import { viewChunkSize } from '../view/viewQueries'

export async function parentsOfChildren(db: Pick<TreeDb, 'query'>, childIds: readonly string[]): Promise<Map<string, Set<string>>> {
  const parents = new Map<string, Set<string>>()
  for (const part of chunked(childIds, viewChunkSize)) {
    const rows = await db.query<{ child_id: string; parent_id: string }>(`SELECT child_id, parent_id FROM parent_child WHERE child_id IN (${placeholderList(part.length)})`, part)
    for (const row of rows) {
      const set = parents.get(row.child_id) ?? new Set<string>()
      set.add(row.parent_id)
      parents.set(row.child_id, set)
    }
  }
  return parents
}

/** The children, in the given order, that are linked to both persons. */
export function childrenOfCouple(children: readonly string[], parents: Map<string, Set<string>>, partnerId: string): string[] {
  return children.filter((childId) => parents.get(childId)?.has(partnerId) ?? false)
}
