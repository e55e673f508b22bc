// An adult life with a long stretch of years without any record.
import type { DetectedCandidate } from '../candidate'
import { birthTypes, deathTypes, type ResearchModel } from '../researchModel'

const adultAge = 18
const longestQuiet = 35
const maxScore = 90

export function lifeGap(model: ResearchModel): DetectedCandidate[] {
  const candidates: DetectedCandidate[] = []
  for (const person of model.persons.values()) {
    const { birthYear: born, deathYear: died } = person
    if (born === null || died === null) continue
    const start = born + adultAge
    if (died - start <= longestQuiet) continue
    const years = [start, died]
    for (const fact of model.factsByOwner.get(person.id) ?? []) {
      if (fact.ownerType === 'person' && fact.year !== null && !birthTypes.includes(fact.type) && !deathTypes.includes(fact.type)) years.push(fact.year)
    }
    for (const relationship of model.relationshipsOf.get(person.id) ?? []) {
      for (const fact of model.factsByOwner.get(relationship.id) ?? []) if (fact.year !== null) years.push(fact.year)
    }
    for (const childId of model.childrenOf.get(person.id) ?? []) {
      const year = model.persons.get(childId)?.birthYear
      if (year != null) years.push(year)
    }
    const sorted = [...new Set(years.filter((year) => year >= start && year <= died))].sort((a, b) => a - b)
    let gap = { from: start, to: start, years: 0 }
    for (let i = 1; i < sorted.length; i++) {
      const years = sorted[i] - sorted[i - 1]
      if (years > gap.years) gap = { from: sorted[i - 1], to: sorted[i], years }
    }
    if (gap.years <= longestQuiet) continue
    candidates.push({
      key: `lifeGap|${person.id}|${gap.from}-${gap.to}`,
      detector: 'lifeGap',
      subjectId: person.id,
      personIds: [person.id],
      score: Math.min(maxScore, 50 + (gap.years - longestQuiet)),
      signals: [
        { key: 'gap', params: { from: gap.from, to: gap.to, years: gap.years } },
        { key: 'lifespan', params: { born, died } },
      ],
      action: { type: 'todo', personId: person.id },
    })
  }
  return candidates
}
