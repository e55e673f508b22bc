import type { Row } from '@/tree/sql'
import type { Command } from '@/versions/command'

export interface UpdateRelationshipArgs {
  id: string
  type?: string
  certainty?: number
  /** null clears the partner. */
  person1Id?: string | null
  person2Id?: string | null
}

export const updateRelationship: Command<UpdateRelationshipArgs, void> = {
  type: 'family.updateRelationship',
  label: () => 'Relatie gewijzigd',
  async run({ id, type, certainty, person1Id, person2Id }, tx) {
    const patch: Row = {}
    if (type !== undefined) patch.type = type
    if (certainty !== undefined) patch.certainty = certainty
    if (person1Id !== undefined) patch.person1_id = person1Id
    if (person2Id !== undefined) patch.person2_id = person2Id
    const current = await tx.get('relationships', id)
    if (current) {
      // A changed partner may not end up on both sides.
      const first = patch.person1_id !== undefined ? patch.person1_id : current.person1_id
      const second = patch.person2_id !== undefined ? patch.person2_id : current.person2_id
      if (first != null && first === second) throw new Error('a person cannot be their own partner')
      // Nor may a child of the couple become one of its partners.
      const newcomers = [patch.person1_id, patch.person2_id].filter((person): person is string => typeof person === 'string')
      for (const person of newcomers) {
        const [asChild] = await tx.query('SELECT id FROM parent_child WHERE child_id = ? AND relationship_id = ? LIMIT 1', [person, id])
        if (asChild) throw new Error('a person cannot be their own parent')
      }
    }
    await tx.update('relationships', id, patch)
  },
}
