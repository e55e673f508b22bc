// A participant of an event, recorded without relation, who is a close relative of the
// event's owner: linked to that relative, or named exactly like them.
import type { DetectedCandidate, ResearchSignal } from '../candidate'
import { relativesOf } from '../relatives'
import { normalizeName, type ResearchFact, type ResearchModel } from '../researchModel'

function ownersOf(model: ResearchModel, fact: ResearchFact): string[] {
  if (fact.ownerType === 'person') return model.persons.has(fact.ownerId) ? [fact.ownerId] : []
  const relationship = model.relationships.get(fact.ownerId)
  if (!relationship) return []
  return [relationship.p1, relationship.p2].filter((id): id is string => id !== null && model.persons.has(id))
}

export function witnessRelative(model: ResearchModel): DetectedCandidate[] {
  const candidates: DetectedCandidate[] = []
  for (const participant of model.participants) {
    const fact = model.facts.get(participant.factId)
    if (!fact || participant.relationText !== null) continue
    const nameText = participant.nameText === null ? null : normalizeName(participant.nameText)
    for (const ownerId of ownersOf(model, fact)) {
      const relatives = relativesOf(model, ownerId)
      let match: { relativeId: string; signal: ResearchSignal; score: number } | null = null
      const linkedRelation = participant.personId === null ? undefined : relatives.get(participant.personId)
      if (participant.personId !== null && linkedRelation) {
        match = { relativeId: participant.personId, signal: { key: 'linkedRelative', params: { relation: linkedRelation, fact: fact.type } }, score: 80 }
      } else if (nameText) {
        for (const [relativeId, relation] of relatives) {
          if (normalizeName(model.persons.get(relativeId)?.name) !== nameText) continue
          match = { relativeId, signal: { key: 'nameMatchesRelative', params: { relation, fact: fact.type } }, score: 70 }
          break
        }
      }
      if (!match) continue
      const relation = relatives.get(match.relativeId)!
      const signals = [match.signal, ...(fact.year === null ? [] : [{ key: 'factYear', params: { year: fact.year } }])]
      candidates.push({
        key: `witnessRelative|${participant.id}|${match.relativeId}`,
        detector: 'witnessRelative',
        subjectId: ownerId,
        personIds: [ownerId, match.relativeId],
        score: match.score,
        signals,
        action: {
          type: 'linkWitness',
          participantId: participant.id,
          personId: match.relativeId,
          relation,
          beforePersonId: participant.personId,
          beforeRelation: participant.relationText,
        },
      })
      break
    }
  }
  return candidates
}
