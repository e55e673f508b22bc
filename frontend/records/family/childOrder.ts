// The order of a family's children: a relationship's children, or a parent's children
// outside any couple. Numbers need not be dense or unique; ties fall back to the child id.
import type { CommandTx } from '@/versions/CommandTx'

/** The family's child ids in order. */
export async function orderedChildIds(tx: CommandTx, relationshipId: string | null, parentId: string): Promise<string[]> {
  const rows =
    relationshipId === null
      ? await tx.query<{ child_id: string }>(
          'SELECT child_id FROM parent_child WHERE parent_id = ? AND relationship_id IS NULL ORDER BY child_order, child_id',
          [parentId],
        )
      : await tx.query<{ child_id: string }>(
          'SELECT child_id FROM parent_child WHERE relationship_id = ? GROUP BY child_id ORDER BY MIN(child_order), child_id',
          [relationshipId],
        )
  return rows.map((row) => row.child_id)
}

/** The family's order without the child, with the child put in at the position (clamped). */
export async function placeChild(tx: CommandTx, relationshipId: string | null, parentId: string, childId: string, position: number): Promise<string[]> {
  const others = (await orderedChildIds(tx, relationshipId, parentId)).filter((id) => id !== childId)
  const at = Math.min(Math.max(Math.trunc(position) || 0, 0), others.length)
  return [...others.slice(0, at), childId, ...others.slice(at)]
}

/** Numbers every link of the family whose child is listed by the child's place in the list. */
export async function applyChildOrder(tx: CommandTx, relationshipId: string | null, parentId: string, childIds: readonly string[]): Promise<void> {
  const links =
    relationshipId === null
      ? await tx.query('SELECT * FROM parent_child WHERE parent_id = ? AND relationship_id IS NULL', [parentId])
      : await tx.query('SELECT * FROM parent_child WHERE relationship_id = ?', [relationshipId])
  const index = new Map(childIds.map((id, i) => [id, i]))
  for (const link of links) {
    const place = index.get(String(link.child_id))
    if (place !== undefined) tx.updateRead('parent_child', [link], { child_order: place })
  }
}
