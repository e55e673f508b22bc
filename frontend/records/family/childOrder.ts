// The order of a family's children: a relationship's children, or a parent's children
// outside any couple. Numbers need not be dense or unique; ties fall back to the child id.
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'
import { linksShownUnder } from './childHomes'

/**
 * The family's links: for a relationship those naming it and those either partner's panel
 * lists under it (a child linked to each partner on its own), so both partners' numbers follow.
 */
async function familyLinks(tx: CommandTx, relationshipId: string | null, parentId: string): Promise<Row[]> {
  if (relationshipId === null) return tx.query('SELECT * FROM parent_child WHERE parent_id = ? AND relationship_id IS NULL', [parentId])
  const named = await tx.query('SELECT * FROM parent_child WHERE relationship_id = ?', [relationshipId])
  const seen = new Set(named.map((link) => String(link.id)))
  return [...named, ...(await linksShownUnder(tx, relationshipId)).filter((link) => !seen.has(String(link.id)))]
}

/** The family's child ids in order: by each child's lowest number, then id. */
export async function orderedChildIds(tx: CommandTx, relationshipId: string | null, parentId: string): Promise<string[]> {
  const lowest = new Map<string, number>()
  for (const link of await familyLinks(tx, relationshipId, parentId)) {
    const child = String(link.child_id)
    const number = Number(link.child_order)
    if (!lowest.has(child) || number < lowest.get(child)!) lowest.set(child, number)
  }
  return [...lowest].sort(([a, m], [b, n]) => m - n || (a < b ? -1 : a > b ? 1 : 0)).map(([child]) => child)
}

/** The family's order without the child, with the child put in at the position (clamped). */
export async function placeChild(tx: CommandTx, relationshipId: string | null, parentId: string, childId: string, position: number): Promise<string[]> {
  const others = (await orderedChildIds(tx, relationshipId, parentId)).filter((id) => id !== childId)
  const at = Math.min(Math.max(Math.trunc(position) || 0, 0), others.length)
  return [...others.slice(0, at), childId, ...others.slice(at)]
}

/** Numbers every link of the family whose child is listed by the child's place in the list. */
export async function applyChildOrder(tx: CommandTx, relationshipId: string | null, parentId: string, childIds: readonly string[]): Promise<void> {
  const index = new Map(childIds.map((id, i) => [id, i]))
  for (const link of await familyLinks(tx, relationshipId, parentId)) {
    const place = index.get(String(link.child_id))
    if (place !== undefined) tx.updateRead('parent_child', [link], { child_order: place })
  }
}
