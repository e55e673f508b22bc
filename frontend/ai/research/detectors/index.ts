// The five detectors by id, in the order they run.
import type { DetectedCandidate, ResearchDetector } from '../candidate'
import type { ResearchModel } from '../researchModel'
import { dateConflict } from './dateConflict'
import { lifeGap } from './lifeGap'
import { looseChild } from './looseChild'
import { missingParent } from './missingParent'
import { witnessRelative } from './witnessRelative'

export const detectorRuns: Record<ResearchDetector, (model: ResearchModel) => DetectedCandidate[]> = {
  witnessRelative,
  looseChild,
  missingParent,
  lifeGap,
  dateConflict,
}
