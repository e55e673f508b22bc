// A person standing alone in the tree (no parents, children or partner) who fits a
// couple as a child: the father carries the same surname and the years agree.
import type { DetectedCandidate } from '../candidate'
import { coupleFit } from '../coupleFit'
import { coupleOf, type ResearchModel, type ResearchRelationship } from '../researchModel'

const baseScore = 40
const minScore = 55
const perPerson = 3

/** Relationships by the normalised surname of their father, built once per run. */
function couplesByFatherSurname(model: ResearchModel): Map<string, { relationship: ResearchRelationship; fatherId: string; motherId?: string }[]> {
  const bySurname = new Map<string, { relationship: ResearchRelationship; fatherId: string; motherId?: string }[]>()
  for (const relationship of model.relationships.values()) {
    const couple = coupleOf(model, relationship)
    const father = couple.find((person) => person.sex === 'M')
    if (!father || !father.surname) continue
    const entry = { relationship, fatherId: father.id, motherId: couple.find((person) => person.sex === 'F')?.id }
    const list = bySurname.get(father.surname)
    if (list) list.push(entry)
    else bySurname.set(father.surname, [entry])
  }
  return bySurname
}

export function looseChild(model: ResearchModel): DetectedCandidate[] {
  const couples = couplesByFatherSurname(model)
  const candidates: DetectedCandidate[] = []
  for (const person of model.persons.values()) {
    const born = person.birthYear
    if (born === null || !person.surname) continue
    if (model.parentsOf.has(person.id) || model.childrenOf.has(person.id) || model.relationshipsOf.has(person.id)) continue
    const own: DetectedCandidate[] = []
    for (const { relationship, fatherId, motherId } of couples.get(person.surname) ?? []) {
      const fit = coupleFit(model, relationship, person.id, born)
      if (!fit.ok) continue
      const score = baseScore + fit.score
      if (score < minScore) continue
      own.push({
        key: `looseChild|${person.id}|${relationship.id}`,
        detector: 'looseChild',
        subjectId: person.id,
        personIds: motherId ? [person.id, fatherId, motherId] : [person.id, fatherId],
        score,
        signals: [{ key: 'sameSurname' }, { key: 'born', params: { year: born } }, ...fit.signals],
        action: { type: 'addChild', childId: person.id, relationshipId: relationship.id },
      })
    }
    candidates.push(...own.sort((a, b) => b.score - a.score).slice(0, perPerson))
  }
  return candidates
}
