import { removeParentLink } from '@/records/relationships/familyLinks'
import type { Command } from '@/versions/command'
import type { CommandTx } from '@/versions/CommandTx'

export interface ChildFamilyArgs {
  childId: string
  /** Out of the couple (both links); wins over `parentId`. */
  relationshipId?: string
  parentId?: string
}

export const removeChild: Command<ChildFamilyArgs, void> = {
  type: 'family.removeChild',
  label: () => 'Kind ontkoppeld',
  async run({ childId, relationshipId, parentId }, tx) {
    if (!relationshipId && !parentId) throw new Error('removeChild needs a relationship or a parent')
    const links = relationshipId
      ? await coupleLinks(tx, childId, relationshipId)
      : await tx.query<{ id: string }>('SELECT id FROM parent_child WHERE child_id = ? AND parent_id = ?', [childId, parentId!])
    if (links.length === 0) throw new Error('this child is not linked there')
    for (const link of links) await removeParentLink(tx, link.id)
  },
}

/**
 * The child's links naming the couple; without any, its links to the partners, as the
 * family panel lists a child linked to each partner on its own under their couple.
 */
async function coupleLinks(tx: CommandTx, childId: string, relationshipId: string): Promise<{ id: string }[]> {
  const named = await tx.query<{ id: string }>('SELECT id FROM parent_child WHERE child_id = ? AND relationship_id = ?', [childId, relationshipId])
  if (named.length > 0) return named
  const couple = await tx.get('relationships', relationshipId)
  if (!couple) return []
  return tx.query<{ id: string }>('SELECT id FROM parent_child WHERE child_id = ? AND parent_id IN (?, ?)', [childId, couple.person1_id, couple.person2_id])
}
