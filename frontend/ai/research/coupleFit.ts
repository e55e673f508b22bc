// Whether a child born in a given year fits a couple: the parents' ages and deaths,
// the years of the other children, the marriage and the places.
import type { ResearchSignal } from './candidate'
import { coupleOf, type ResearchModel, type ResearchRelationship } from './researchModel'

export interface CoupleFit {
  ok: boolean
  score: number
  signals: ResearchSignal[]
}

const noFit: CoupleFit = { ok: false, score: 0, signals: [] }

const motherAges = { min: 15, max: 50 }
const fatherAges = { min: 16, max: 70 }
const siblingSpread = 12

export function coupleFit(model: ResearchModel, relationship: ResearchRelationship, childId: string, birthYear: number): CoupleFit {
  const signals: ResearchSignal[] = []
  let score = 0
  let ageFitted = false
  const couple = coupleOf(model, relationship)
  for (const parent of couple) {
    const mother = parent.sex === 'F'
    if (parent.birthYear !== null) {
      const age = birthYear - parent.birthYear
      const range = mother ? motherAges : fatherAges
      if (age < range.min || age > range.max) return noFit
      signals.push({ key: mother ? 'motherAge' : 'fatherAge', params: { age } })
      ageFitted = true
    }
    // A father may die before a child is born, not more than a year before.
    if (parent.deathYear !== null && birthYear > parent.deathYear + (mother ? 0 : 1)) return noFit
  }
  if (ageFitted) score += 30

  const siblings = (model.childrenOfRelationship.get(relationship.id) ?? []).filter((id) => id !== childId)
  const siblingYears = siblings.flatMap((id) => {
    const year = model.persons.get(id)?.birthYear
    return year === null || year === undefined ? [] : [year]
  })
  if (siblingYears.length > 0) {
    const from = Math.min(...siblingYears)
    const to = Math.max(...siblingYears)
    if (birthYear >= from - siblingSpread && birthYear <= to + siblingSpread) {
      score += 15
      signals.push({ key: 'withinSiblings', params: { from, to } })
    }
  }

  const marriage = (model.factsByOwner.get(relationship.id) ?? []).find((fact) => fact.type === 'MARR' && fact.year !== null)
  if (marriage?.year != null) {
    if (birthYear < marriage.year - 1) return noFit
    signals.push({ key: 'afterMarriage', params: { year: marriage.year } })
  }

  const birthPlace = model.persons.get(childId)?.birthPlace
  if (birthPlace) {
    const owners = [relationship.id, ...couple.map((person) => person.id), ...siblings]
    const places = new Set(owners.flatMap((owner) => (model.factsByOwner.get(owner) ?? []).map((fact) => fact.placeId)))
    if (places.has(birthPlace)) {
      score += 15
      signals.push({ key: 'samePlace' })
    }
  }
  return { ok: true, score, signals }
}
