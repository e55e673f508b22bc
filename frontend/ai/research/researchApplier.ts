// Kinds `link` and `research`: carry out the action of a judged clue — link the witness
// as the relative, add the child to the couple, or put a todo on the research list.
import { addChild } from '@/records/family/commands/addChild'
import { updateParticipant } from '@/records/facts/commands/updateParticipant'
import { descendantIds } from '@/records/relationships/familyLinks'
import { addTodo } from '@/records/todos/commands/addTodo'
import type { CommandTx } from '@/versions/CommandTx'
import type { ProposalApplier } from '../proposals/appliers'
import { dutchRelationTexts, readResearchPayload } from './researchPayload'

/** The todo text when the AI gave none. */
export const defaultTodoText = 'Uitzoeken'

const emptyToNull = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value : null)

async function childFitsCouple(tx: CommandTx, childId: string, relationshipId: string): Promise<boolean> {
  const [relationship, child] = await Promise.all([tx.get('relationships', relationshipId), tx.get('persons', childId)])
  if (!relationship || !child) return false
  const couple = [relationship.person1_id, relationship.person2_id].filter((id): id is string => typeof id === 'string')
  if (couple.length === 0 || couple.includes(childId)) return false
  const parents = (await tx.query<{ parent_id: string }>('SELECT parent_id FROM parent_child WHERE child_id = ?', [childId])).map((row) => row.parent_id)
  if (parents.some((parent) => !couple.includes(parent))) return false
  if (couple.every((person) => parents.includes(person))) return false
  // The walk keeps a set of persons seen, so a loop in imported data ends it.
  const descendants = await descendantIds(tx, childId)
  return !couple.some((person) => descendants.has(person))
}

export const researchApplier: ProposalApplier = {
  async validate(_row, payload, tx) {
    const read = readResearchPayload(payload)
    if (!read) return false
    const { action } = read
    switch (action.type) {
      case 'todo':
        return (await tx.get('persons', action.personId)) !== null
      case 'addChild':
        return childFitsCouple(tx, action.childId, action.relationshipId)
      case 'linkWitness': {
        const [participant, person] = await Promise.all([tx.get('fact_participants', action.participantId), tx.get('persons', action.personId)])
        if (!participant || !person) return false
        return emptyToNull(participant.person_id) === action.beforePersonId && emptyToNull(participant.relation_text) === action.beforeRelation
      }
    }
  },
  async apply(_row, payload, tx) {
    const read = readResearchPayload(payload)
    if (!read) throw new Error('research proposal has the wrong shape')
    const { action } = read
    switch (action.type) {
      case 'todo':
        await addTodo.run({ personId: action.personId, text: read.text?.trim() || defaultTodoText }, tx)
        return
      case 'addChild':
        await addChild.run({ childId: action.childId, relationshipId: action.relationshipId }, tx)
        return
      case 'linkWitness':
        await updateParticipant.run({ id: action.participantId, personId: action.personId, relationText: dutchRelationTexts[action.relation] }, tx)
    }
  },
}
