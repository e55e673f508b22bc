// A research clue found by the fixed rules: who it is about, how strong it is, why,
// and what would follow from it.

export const researchDetectors = ['witnessRelative', 'looseChild', 'missingParent', 'lifeGap', 'dateConflict'] as const
export type ResearchDetector = (typeof researchDetectors)[number]

export const relationWords = ['father', 'mother', 'parent', 'son', 'daughter', 'child', 'brother', 'sister', 'sibling', 'husband', 'wife', 'partner'] as const
export type RelationWord = (typeof relationWords)[number]

export interface ResearchSignal {
  key: string
  params?: Record<string, string | number>
}

export type ResearchAction =
  | {
      type: 'linkWitness'
      participantId: string
      personId: string
      relation: RelationWord
      beforePersonId: string | null
      beforeRelation: string | null
    }
  | { type: 'addChild'; childId: string; relationshipId: string }
  | { type: 'todo'; personId: string }

export interface ResearchCandidate {
  key: string
  detector: ResearchDetector
  subjectId: string
  /** The subject first. */
  personIds: string[]
  score: number
  signals: ResearchSignal[]
  action: ResearchAction
  /** One of the persons is protected: listed, never sent. */
  living: boolean
}

/** A candidate as a detector makes it; listing decides `living`. */
export type DetectedCandidate = Omit<ResearchCandidate, 'living'>
