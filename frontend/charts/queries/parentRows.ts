// The biological (or unknown) parents of a set of children, in the order their links
// place them; the ancestor walks read one generation with it.
import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

export type ParentRow = {
  child_id: string
  parent_id: string
  sex: string
}

/** Adoptive, foster, step and recognised links do not make an ancestor line. */
export function loadParentRows(db: Pick<TreeDb, 'query'>, childIds: readonly string[]): Promise<ParentRow[]> {
  return queryByIds<ParentRow>(
    db,
    childIds,
    (list) =>
      `SELECT pc.child_id, pc.parent_id, p.sex FROM parent_child pc JOIN persons p ON p.id = pc.parent_id WHERE pc.child_id IN (${list}) AND pc.type IN ('biological', 'unknown') ORDER BY pc.child_order, pc.id`,
  )
}
