import { assertNoCycle, nextChildOrder, relationshipBetween } from '@/records/relationships/familyLinks'
import type { Command } from '@/versions/command'
import { biologicalParentSlots } from '../biologicalParentSlots'
import { applyChildOrder, placeChild } from '../childOrder'

export interface AddChildArgs {
  childId: string
  /** The couple's family; wins over `parentId`. */
  relationshipId?: string
  parentId?: string
  type?: string
  /** Position from 0 among the family's children; at the end without it. */
  order?: number
}

export interface AddChildResult {
  /** Partners not linked because the child already had a parent in their place. */
  skipped: string[]
}

export const addChild: Command<AddChildArgs, AddChildResult> = {
  type: 'family.addChild',
  label: () => 'Kind gekoppeld',
  async run({ childId, relationshipId, parentId, type = 'biological', order }, tx) {
    let parents: string[]
    let relationship: string | null = null
    let skipped: string[] = []
    if (relationshipId) {
      const couple = await tx.get('relationships', relationshipId)
      if (!couple) throw new Error(`relationship ${relationshipId} does not exist`)
      parents = [couple.person1_id, couple.person2_id].filter((id): id is string => typeof id === 'string')
      relationship = relationshipId
      if (type === 'biological') {
        const slots = await biologicalParentSlots(tx, childId, parents)
        if (slots.keep.length === 0) throw new Error('this child already has a father and a mother')
        if (slots.skipped.length > 0) {
          parents = slots.keep
          skipped = slots.skipped
          relationship = null
          for (const other of slots.others) {
            relationship = await relationshipBetween(tx, parents[0], other)
            if (relationship !== null) break
          }
        }
      }
    } else if (parentId) {
      parents = [parentId]
    } else {
      throw new Error('addChild needs a relationship or a parent')
    }
    for (const parent of parents) await assertNoCycle(tx, childId, parent, 'that would make a cycle')

    const placed = order === undefined ? null : await placeChild(tx, relationship, parents[0], childId, order)
    const position = placed?.indexOf(childId)
    for (const parent of parents) {
      const number = position ?? (await nextChildOrder(tx, parent, relationship))
      const [existing] = await tx.query('SELECT * FROM parent_child WHERE child_id = ? AND parent_id = ?', [childId, parent])
      if (existing) tx.updateRead('parent_child', [existing], { relationship_id: relationship, child_order: number })
      else tx.insert('parent_child', { id: tx.newId(), child_id: childId, parent_id: parent, type, relationship_id: relationship, child_order: number })
    }
    if (placed) await applyChildOrder(tx, relationship, parents[0], placed)
    if (relationship !== null && skipped.length > 0) {
      tx.updateRead('parent_child', await tx.query('SELECT * FROM parent_child WHERE child_id = ? AND relationship_id IS NULL', [childId]), {
        relationship_id: relationship,
      })
    }
    return { skipped }
  },
}
