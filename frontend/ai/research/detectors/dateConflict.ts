// Dates of one person that cannot all be right: a birth or death recorded twice with
// different years, an age at an event that points elsewhere, or a birth that does not
// fit the parents' lives.
import type { DetectedCandidate, ResearchSignal } from '../candidate'
import { birthTypes, deathTypes, type ResearchModel } from '../researchModel'

const ageSlack = 2
const youngestParent = 13
const oldestMother = 52

/** The age in an age text: its first run of one to three digits, when plausible. */
function ageOf(text: string | null): number | null {
  const match = text ? /\d{1,3}/.exec(text) : null
  if (!match) return null
  const age = Number(match[0])
  return age <= 119 ? age : null
}

export function dateConflict(model: ResearchModel): DetectedCandidate[] {
  const candidates: DetectedCandidate[] = []
  for (const person of model.persons.values()) {
    const own = (model.factsByOwner.get(person.id) ?? []).filter((fact) => fact.ownerType === 'person')
    const signals: ResearchSignal[] = []
    const involved: string[] = []
    for (const type of [...birthTypes, ...deathTypes]) {
      const years = [...new Set(own.filter((fact) => fact.type === type && fact.year !== null).map((fact) => fact.year!))]
      if (years.length > 1) signals.push({ key: 'twoDates', params: { fact: type, a: Math.min(...years), b: Math.max(...years) } })
    }
    const born = person.birthYear
    if (born !== null) {
      for (const fact of own) {
        if (birthTypes.includes(fact.type) || fact.year === null) continue
        const age = ageOf(fact.ageText)
        if (age === null) continue
        const implied = fact.year - age
        if (Math.abs(implied - born) > ageSlack) signals.push({ key: 'ageMismatch', params: { fact: fact.type, age, year: fact.year, born, implied } })
      }
      for (const parentId of model.parentsOf.get(person.id) ?? []) {
        const parent = model.persons.get(parentId)
        if (!parent) continue
        const mother = parent.sex === 'F'
        const before = signals.length
        if (parent.deathYear !== null && born > parent.deathYear + (mother ? 0 : 1)) {
          signals.push({ key: mother ? 'afterMotherDeath' : 'afterFatherDeath', params: { born, died: parent.deathYear } })
        }
        if (parent.birthYear !== null) {
          const age = born - parent.birthYear
          if (age < youngestParent) signals.push({ key: 'parentTooYoung', params: { age } })
          else if (mother && age > oldestMother) signals.push({ key: 'motherTooOld', params: { age } })
        }
        if (signals.length > before) involved.push(parentId)
      }
    }
    if (signals.length === 0) continue
    const keys = [...new Set(signals.map((signal) => signal.key))].sort()
    candidates.push({
      key: `dateConflict|${person.id}|${keys.join(',')}`,
      detector: 'dateConflict',
      subjectId: person.id,
      personIds: [person.id, ...involved],
      score: keys.some((key) => key !== 'ageMismatch') ? 70 : 60,
      signals,
      action: { type: 'todo', personId: person.id },
    })
  }
  return candidates
}
