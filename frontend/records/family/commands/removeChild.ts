import { removeParentLink } from '@/records/relationships/familyLinks'
import type { Command } from '@/versions/command'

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
      ? await tx.query<{ id: string }>('SELECT id FROM parent_child WHERE child_id = ? AND relationship_id = ?', [childId, relationshipId])
      : await tx.query<{ id: string }>('SELECT id FROM parent_child WHERE child_id = ? AND parent_id = ?', [childId, parentId!])
    if (links.length === 0) throw new Error('this child is not linked there')
    for (const link of links) await removeParentLink(tx, link.id)
  },
}
