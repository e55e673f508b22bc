// Rules on a person's relationships: ages and lives of the partners at the marriage,
// divorces before marriages and marriages that overlap.
import { personName, relationshipsOf, type CheckPerson, type CheckRelationship, type EmittedFinding } from '../checkModel'
import { entirelyBefore, maxYears, roundYears, type DateInterval } from '../dateInterval'
import { defineRule, numberParam, type RuleContext } from './ruleDefinition'

const firstFactId = (rel: CheckRelationship, type: string) => rel.facts.find((fact) => fact.type === type)?.id

/** Runs the test for each partner (first, then second) of each of the person's married relationships. */
function eachMarriedPartner(
  person: CheckPerson,
  { m, emit }: RuleContext,
  test: (partner: CheckPerson, marriage: DateInterval) => Record<string, string | number> | null,
): void {
  for (const rel of relationshipsOf(m, person.id)) {
    if (!rel.marriage) continue
    const factId = firstFactId(rel, 'MARR')
    for (const partnerId of [rel.p1, rel.p2]) {
      const partner = partnerId ? m.persons.get(partnerId) : undefined
      if (!partner) continue
      const params = test(partner, rel.marriage)
      if (!params) continue
      const finding: EmittedFinding = { targetType: 'relationship', targetId: rel.id, personId: partner.id, params }
      if (factId) finding.field = `fact:${factId}`
      emit(finding)
    }
  }
}

export const marriageAgeMin = defineRule({
  id: 'marriage.age.min',
  category: 'family',
  scope: 'relationship',
  level: 'warning',
  params: { years: 16 },
  check(person, context) {
    const limit = numberParam(context.params, 'years', 16)
    eachMarriedPartner(person, context, (partner, marriage) => {
      const most = maxYears(partner.birth, marriage)
      const years = most === null ? null : roundYears(most)
      return years !== null && years < limit ? { person: personName(partner), years, limit } : null
    })
  },
})

export const marriageAfterDeath = defineRule({
  id: 'marriage.after.death',
  category: 'family',
  scope: 'relationship',
  level: 'error',
  check(person, context) {
    eachMarriedPartner(person, context, (partner, marriage) => (entirelyBefore(partner.death, marriage) ? { person: personName(partner) } : null))
  },
})

export const marriageBeforeBirth = defineRule({
  id: 'marriage.before.birth',
  category: 'family',
  scope: 'relationship',
  level: 'error',
  check(person, context) {
    eachMarriedPartner(person, context, (partner, marriage) => (entirelyBefore(marriage, partner.birth) ? { person: personName(partner) } : null))
  },
})

export const relationshipsOverlap = defineRule({
  id: 'relationships.overlap',
  category: 'family',
  scope: 'person',
  level: 'warning',
  check(person, { m, emit }) {
    const spans: { rel: CheckRelationship; from: number; to: number }[] = []
    for (const rel of relationshipsOf(m, person.id)) {
      if (rel.type !== 'marriage' || rel.marriage?.lo == null || rel.divorce?.hi == null) continue
      spans.push({ rel, from: rel.marriage.lo, to: rel.divorce.hi })
    }
    for (let i = 0; i < spans.length; i++) {
      for (let j = i + 1; j < spans.length; j++) {
        const [first, second] = [spans[i], spans[j]]
        if (first.from < second.to && second.from < first.to) {
          emit({ targetType: 'relationship', targetId: second.rel.id, personId: person.id, params: { person: personName(person) } })
        }
      }
    }
  },
})

export const divorceBeforeMarriage = defineRule({
  id: 'divorce.before.marriage',
  category: 'family',
  scope: 'relationship',
  level: 'error',
  check(person, { m, emit }) {
    for (const rel of relationshipsOf(m, person.id)) {
      if (!rel.marriage || !rel.divorce || !entirelyBefore(rel.divorce, rel.marriage)) continue
      const shownWith = rel.p1 ?? rel.p2
      const finding: EmittedFinding = {
        targetType: 'relationship',
        targetId: rel.id,
        personId: shownWith && m.persons.has(shownWith) ? shownWith : null,
        params: {},
      }
      const factId = firstFactId(rel, 'DIV')
      if (factId) finding.field = `fact:${factId}`
      emit(finding)
    }
  },
})
