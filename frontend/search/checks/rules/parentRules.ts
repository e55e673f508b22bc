// Rules on a person's parents: their ages at the birth, births after a parent's
// death, too many or ill-fitting biological parents, and ancestry cycles.
import { biologicalParents, parentLinks, personName, type CheckPerson } from '../checkModel'
import { maxYears, minYears, roundYears } from '../dateInterval'
import { isOwnAncestor } from '../pedigreeWalks'
import { defineRule, numberParam, type RuleContext } from './ruleDefinition'

function parentAgeRule(id: string, sex: 'F' | 'M', bound: 'min' | 'max', builtIn: number) {
  return defineRule({
    id,
    category: 'family',
    scope: 'person',
    level: 'warning',
    params: { years: builtIn },
    check(person, { m, params, emit }) {
      if (!person.birth) return
      const limit = numberParam(params, 'years', builtIn)
      for (const parent of biologicalParents(m, person.id)) {
        if (parent.sex !== sex || !parent.birth) continue
        const age = bound === 'min' ? maxYears(parent.birth, person.birth) : minYears(parent.birth, person.birth)
        if (age === null) continue
        const years = roundYears(age)
        if (bound === 'min' ? years >= limit : years <= limit) continue
        emit({
          targetType: 'person',
          targetId: person.id,
          personId: person.id,
          field: 'birth',
          params: { parent: personName(parent), years, limit },
        })
      }
    },
  })
}

export const parentAgeMotherMin = parentAgeRule('parent.age.mother.min', 'F', 'min', 14)
export const parentAgeMotherMax = parentAgeRule('parent.age.mother.max', 'F', 'max', 55)
export const parentAgeFatherMin = parentAgeRule('parent.age.father.min', 'M', 'min', 14)
export const parentAgeFatherMax = parentAgeRule('parent.age.father.max', 'M', 'max', 80)

// An average month in days, for the margin after a father's death.
const MONTH_DAYS = 30.44

function bornAfterDeath(person: CheckPerson, { m, emit }: RuleContext, sex: 'F' | 'M', marginDays: number) {
  const born = person.birth?.lo
  if (born == null) return
  for (const parent of biologicalParents(m, person.id)) {
    const died = parent.death?.hi
    if (parent.sex !== sex || died == null || !(born > died + marginDays)) continue
    emit({ targetType: 'person', targetId: person.id, personId: person.id, field: 'birth', params: { parent: personName(parent) } })
  }
}

export const childAfterMotherDeath = defineRule({
  id: 'child.after.mother.death',
  category: 'family',
  scope: 'person',
  level: 'error',
  check: (person, context) => bornAfterDeath(person, context, 'F', 0),
})

export const childAfterFatherDeath = defineRule({
  id: 'child.after.father.death',
  category: 'family',
  scope: 'person',
  level: 'error',
  params: { months: 9 },
  // The message names nine months whatever the margin; the months stay out of it.
  check: (person, context) => bornAfterDeath(person, context, 'M', numberParam(context.params, 'months', 9) * MONTH_DAYS),
})

export const parentsTooManyBiological = defineRule({
  id: 'parents.too.many.biological',
  category: 'family',
  scope: 'person',
  level: 'error',
  check(person, { m, emit }) {
    let n = 0
    for (const link of parentLinks(m, person.id)) if (link.type === 'biological') n++
    if (n > 2) emit({ targetType: 'person', targetId: person.id, personId: person.id, field: 'parents', params: { n } })
  },
})

export const cycleDetected = defineRule({
  id: 'cycle.detected',
  category: 'family',
  scope: 'person',
  level: 'error',
  check(person, { m, emit }) {
    if (isOwnAncestor(m, person.id)) emit({ targetType: 'person', targetId: person.id, personId: person.id, field: 'parents', params: {} })
  },
})

export const sexVsRole = defineRule({
  id: 'sex.vs.role',
  category: 'family',
  scope: 'person',
  level: 'warning',
  check(person, { m, emit }) {
    const parents = biologicalParents(m, person.id)
    if (parents.length < 2) return
    for (const sex of ['M', 'F']) {
      if (parents.filter((parent) => parent.sex === sex).length > 1) {
        emit({ targetType: 'person', targetId: person.id, personId: person.id, field: 'parents', params: { sex } })
      }
    }
  },
})
