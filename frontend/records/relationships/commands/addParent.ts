import type { Command } from '@/versions/command'
import { assertNoCycle, nextChildOrder, relationshipBetween } from '../familyLinks'

export interface AddParentArgs {
  childId: string
  parentId: string
  type?: string
  certainty?: number
  relationshipId?: string
}

interface ChildLink {
  id: string
  parent_id: string
  relationship_id: string | null
  [column: string]: string | null
}

/**
 * Links a parent to a child. A link carries a relationship only while that couple are
 * the child's parents: the new parent's relationship with one of the child's other
 * parents is taken up by all the child's links; without one, the child leaves every
 * couple the new parent is no partner of.
 */
export const addParent: Command<AddParentArgs, string> = {
  type: 'family.addParent',
  label: () => 'Ouder gekoppeld',
  async run({ childId, parentId, type = 'biological', certainty = 3, relationshipId }, tx) {
    if (childId === parentId) throw new Error('a person cannot be their own parent')
    if (!(await tx.get('persons', childId)) || !(await tx.get('persons', parentId))) throw new Error('child or parent does not exist')
    await assertNoCycle(tx, childId, parentId, 'a descendant cannot become a parent (that would make a cycle)')
    const links = await tx.query<ChildLink>('SELECT * FROM parent_child WHERE child_id = ? ORDER BY child_order, id', [childId])
    if (links.some((link) => link.parent_id === parentId)) throw new Error('this parent is already linked to the child')

    let relationship = relationshipId ?? null
    if (relationship !== null) {
      const given = await tx.get('relationships', relationship)
      if (!given) throw new Error(`relationship ${relationship} does not exist`)
      if (given.person1_id === childId || given.person2_id === childId) throw new Error('a person cannot be their own parent')
    }
    for (const link of links) {
      if (relationship !== null) break
      relationship = await relationshipBetween(tx, parentId, link.parent_id)
    }
    if (relationship === null) {
      const named = [...new Set(links.map((link) => link.relationship_id).filter((id): id is string => id !== null))]
      for (const id of named) {
        const couple = await tx.get('relationships', id)
        if (couple && couple.person1_id !== parentId && couple.person2_id !== parentId) {
          tx.updateRead(
            'parent_child',
            links.filter((link) => link.relationship_id === id),
            { relationship_id: null },
          )
        }
      }
    }
    const id = tx.newId()
    tx.insert('parent_child', {
      id,
      child_id: childId,
      parent_id: parentId,
      type,
      relationship_id: relationship,
      certainty,
      child_order: await nextChildOrder(tx, parentId, relationship),
    })
    if (relationship !== null) {
      tx.updateRead(
        'parent_child',
        links.filter((link) => link.relationship_id === null),
        { relationship_id: relationship },
      )
    }
    return id
  },
}
