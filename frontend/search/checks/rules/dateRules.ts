// Rules on the order and plausibility of a person's own dates.
import { factFinding, isRegistration, type CheckPerson, type VitalField } from '../checkModel'
import { entirelyBefore, minYears, roundYears, type DateInterval } from '../dateInterval'
import { defineRule, numberParam } from './ruleDefinition'

const VITAL_PAIRS: readonly (readonly [VitalField, VitalField])[] = [
  ['birth', 'baptism'],
  ['birth', 'death'],
  ['baptism', 'death'],
  ['death', 'burial'],
  ['baptism', 'burial'],
]

export const dateOrderVitals = defineRule({
  id: 'date.order.vitals',
  category: 'dates',
  scope: 'person',
  level: 'error',
  check(person, { emit }) {
    for (const [a, b] of VITAL_PAIRS) {
      if (entirelyBefore(person[b], person[a])) emit({ targetType: 'person', targetId: person.id, personId: person.id, field: b, params: { a, b } })
    }
  },
})

// Facts that may well follow a death.
const AFTER_DEATH_TYPES = new Set(['BURI', 'CREM', 'PROB', 'WILL', 'DEAT'])

export const factTypeParam = (fact: { type: string; custom: string | null }) => fact.custom ?? fact.type

export const deathBeforeLastFact = defineRule({
  id: 'death.before.last.fact',
  category: 'dates',
  scope: 'person',
  level: 'warning',
  check(person, { emit }) {
    if (!person.death) return
    for (const fact of person.facts) {
      if (AFTER_DEATH_TYPES.has(fact.type) || isRegistration(fact)) continue
      if (entirelyBefore(person.death, fact.date)) {
        emit(factFinding(person, fact, { type: factTypeParam(fact) }))
      }
    }
  },
})

export const ageMax = defineRule({
  id: 'age.max',
  category: 'dates',
  scope: 'person',
  level: 'warning',
  params: { years: 110 },
  check(person, { m, params, emit }) {
    if (!person.birth) return
    let end: DateInterval
    if (person.death) end = person.death
    else if (person.living === 1) end = { lo: m.today, hi: m.today, precision: 'day', kind: 'exact' }
    else return
    const limit = numberParam(params, 'years', 110)
    const least = minYears(person.birth, end)
    const years = least === null ? null : roundYears(least)
    if (years !== null && years > limit) {
      const field = person.death ? 'death' : 'birth'
      emit({ targetType: 'person', targetId: person.id, personId: person.id, field, params: { years, limit } })
    }
  },
})

export const dateFuture = defineRule({
  id: 'date.future',
  category: 'dates',
  scope: 'fact',
  level: 'warning',
  check(person, { m, emit }) {
    for (const fact of person.facts) {
      if (fact.date.lo !== null && fact.date.lo > m.today) {
        emit(factFinding(person, fact, { type: factTypeParam(fact) }))
      }
    }
  },
})

export const dateIncomplete = defineRule({
  id: 'date.incomplete',
  category: 'dates',
  scope: 'person',
  level: 'info',
  check(person: CheckPerson, { emit }) {
    for (const field of ['birth', 'death'] as const) {
      const date = person[field]
      if (date && date.precision !== 'day') emit({ targetType: 'person', targetId: person.id, personId: person.id, field, params: { field } })
    }
  },
})
