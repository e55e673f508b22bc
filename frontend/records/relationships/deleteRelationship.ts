import { removeFacts } from '@/records/facts/commands/removeFacts'
import type { CommandTx } from '@/versions/CommandTx'
import { removeDependants } from '../dependants'

/** Rows hanging on a relationship are filed under this target type. */
export const relationshipTargetType = 'relationship'

/**
 * Removes the relationship after its events (with what hangs on them), its own
 * citations, notes, media links and web links; its children stay the children of
 * each partner on their own.
 */
export async function deleteRelationship(tx: CommandTx, relationshipId: string): Promise<void> {
  if (!(await tx.get('relationships', relationshipId))) throw new Error(`relationship ${relationshipId} does not exist`)
  const events = await tx.query<{ id: string }>("SELECT id FROM facts WHERE owner_type = 'relationship' AND owner_id = ? ORDER BY sort_order, created_at", [
    relationshipId,
  ])
  await removeFacts(
    tx,
    events.map((event) => event.id),
  )
  await removeDependants(tx, relationshipTargetType, [relationshipId])
  tx.updateRead('parent_child', await tx.query('SELECT * FROM parent_child WHERE relationship_id = ?', [relationshipId]), { relationship_id: null })
  await tx.delete('relationships', relationshipId)
}
