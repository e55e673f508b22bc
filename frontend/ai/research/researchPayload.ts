// The stored payload of a research proposal, and the reading of one, which trusts no
// field: a payload may have been edited before it is accepted.
import { relationWords, researchDetectors, type RelationWord, type ResearchAction, type ResearchDetector } from './candidate'

export interface ResearchProposalPayload {
  key: string
  detector: ResearchDetector
  personIds: string[]
  action: ResearchAction
  /** The todo's text, for a todo action only. */
  text?: string
}

/** Dutch words written into a linked participant's relation. */
export const dutchRelationTexts: Record<RelationWord, string> = {
  father: 'vader',
  mother: 'moeder',
  parent: 'ouder',
  son: 'zoon',
  daughter: 'dochter',
  child: 'kind',
  brother: 'broer',
  sister: 'zus',
  sibling: 'broer/zus',
  husband: 'echtgenoot',
  wife: 'echtgenote',
  partner: 'partner',
}

const isText = (value: unknown): value is string => typeof value === 'string' && value !== ''
const textOrNull = (value: unknown): string | null | undefined => (value === null ? null : isText(value) ? value : undefined)

function readAction(value: unknown): ResearchAction | null {
  if (typeof value !== 'object' || value === null) return null
  const raw = value as Record<string, unknown>
  switch (raw.type) {
    case 'todo':
      return isText(raw.personId) ? { type: 'todo', personId: raw.personId } : null
    case 'addChild':
      return isText(raw.childId) && isText(raw.relationshipId) ? { type: 'addChild', childId: raw.childId, relationshipId: raw.relationshipId } : null
    case 'linkWitness': {
      const beforePersonId = textOrNull(raw.beforePersonId ?? null)
      const beforeRelation = textOrNull(raw.beforeRelation ?? null)
      const relation = relationWords.find((word) => word === raw.relation)
      if (!isText(raw.participantId) || !isText(raw.personId) || !relation || beforePersonId === undefined || beforeRelation === undefined) return null
      return { type: 'linkWitness', participantId: raw.participantId, personId: raw.personId, relation, beforePersonId, beforeRelation }
    }
    default:
      return null
  }
}

/** Null for anything that is not a well-formed research payload. */
export function readResearchPayload(value: unknown): ResearchProposalPayload | null {
  if (typeof value !== 'object' || value === null) return null
  const raw = value as Record<string, unknown>
  const action = readAction(raw.action)
  const detector = researchDetectors.find((id) => id === raw.detector)
  if (!action || !detector || !isText(raw.key)) return null
  const personIds = Array.isArray(raw.personIds) ? raw.personIds.filter(isText) : []
  return { key: raw.key, detector, personIds, action, ...(typeof raw.text === 'string' ? { text: raw.text } : {}) }
}
