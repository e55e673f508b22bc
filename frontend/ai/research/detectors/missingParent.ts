// A child with one known parent whose partner may well be the other parent.
import type { DetectedCandidate, ResearchSignal } from '../candidate'
import { coupleFit } from '../coupleFit'
import type { ResearchModel } from '../researchModel'

const minScore = 60
const maxFitScore = 40

export function missingParent(model: ResearchModel): DetectedCandidate[] {
  const candidates: DetectedCandidate[] = []
  for (const [childId, parents] of model.parentsOf) {
    const child = model.persons.get(childId)
    if (!child || parents.length !== 1) continue
    const parentId = parents[0]
    const partnered = (model.relationshipsOf.get(parentId) ?? []).flatMap((relationship) => {
      const other = relationship.p1 === parentId ? relationship.p2 : relationship.p1
      return other && other !== parentId && model.persons.has(other) ? [{ relationship, other }] : []
    })
    for (const { relationship, other } of partnered) {
      let score = 40
      const signals: ResearchSignal[] = [{ key: 'partnerOfParent' }]
      if (partnered.length === 1) {
        score += 20
        signals.push({ key: 'onlyPartner' })
      }
      if (child.birthYear !== null) {
        const fit = coupleFit(model, relationship, childId, child.birthYear)
        if (!fit.ok) continue
        score += Math.min(fit.score, maxFitScore)
        signals.push({ key: 'born', params: { year: child.birthYear } }, ...fit.signals)
      }
      if (score < minScore) continue
      candidates.push({
        key: `missingParent|${childId}|${relationship.id}`,
        detector: 'missingParent',
        subjectId: childId,
        personIds: [childId, parentId, other],
        score,
        signals,
        action: { type: 'addChild', childId, relationshipId: relationship.id },
      })
    }
  }
  return candidates
}
