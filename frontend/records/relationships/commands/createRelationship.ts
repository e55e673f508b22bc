import type { Command } from '@/versions/command'
import { nextRelationshipOrder } from '../familyLinks'

export interface CreateRelationshipArgs {
  person1Id: string
  person2Id?: string | null
  type?: string
  certainty?: number
}

/** A relationship of the first person, with the second or with a partner not recorded. */
export const createRelationship: Command<CreateRelationshipArgs, string> = {
  type: 'family.createRelationship',
  label: () => 'Partner gekoppeld',
  async run({ person1Id, person2Id, type = 'marriage', certainty = 3 }, tx) {
    const partner = person2Id ?? null
    if (partner === person1Id) throw new Error('a person cannot be their own partner')
    for (const id of [person1Id, partner]) {
      if (id !== null && !(await tx.get('persons', id))) throw new Error(`person ${id} does not exist`)
    }
    const id = tx.newId()
    tx.insert('relationships', {
      id,
      type,
      person1_id: person1Id,
      person2_id: partner,
      certainty,
      sort_order: await nextRelationshipOrder(tx, person1Id),
    })
    return id
  },
}
