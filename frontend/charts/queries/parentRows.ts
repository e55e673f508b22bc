// The biological (or unknown) parents of a set of children, in the order their links
// place them; the ancestor walks read one generation with it, or every generation they
// can reach at once.
import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

export type ParentRow = {
  child_id: string
  parent_id: string
  sex: string
}

/** Adoptive, foster, step and recognised links do not make an ancestor line. */
const ancestorLink = "pc.type IN ('biological', 'unknown')"

const parentRowsOf = (children: string) =>
  `SELECT pc.child_id, pc.parent_id, p.sex FROM parent_child pc JOIN persons p ON p.id = pc.parent_id WHERE pc.child_id IN (${children}) AND ${ancestorLink} ORDER BY pc.child_order, pc.id`

export function loadParentRows(db: Pick<TreeDb, 'query'>, childIds: readonly string[]): Promise<ParentRow[]> {
  return queryByIds<ParentRow>(db, childIds, parentRowsOf)
}

/**
 * In one read, the parent rows of everyone fewer than `generations` ancestor links above
 * the person, the person included: what a walk of that many generations can look up.
 */
export function loadAncestorLinkRows(db: Pick<TreeDb, 'query'>, personId: string, generations: number): Promise<ParentRow[]> {
  return db.query<ParentRow>(
    'WITH RECURSIVE reached(id, depth) AS (SELECT ?, 0 UNION' +
      ` SELECT pc.parent_id, r.depth + 1 FROM reached r JOIN parent_child pc ON pc.child_id = r.id WHERE r.depth + 1 < ? AND ${ancestorLink}) ` +
      parentRowsOf('SELECT id FROM reached'),
    [personId, generations],
  )
}
