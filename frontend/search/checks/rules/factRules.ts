// Rules on a person's events: witnesses who were dead or too young, events without a
// source, and registrations far from the event they register.
import { factFinding, isRegistration, personName } from '../checkModel'
import { entirelyBefore, hasBound, maxYears, roundYears } from '../dateInterval'
import { factTypeParam } from './dateRules'
import { defineRule, numberParam } from './ruleDefinition'

export const witnessAlive = defineRule({
  id: 'witness.alive',
  category: 'facts',
  scope: 'fact',
  level: 'warning',
  check(person, { m, emit }) {
    for (const fact of person.facts) {
      if (!hasBound(fact.date)) continue
      for (const witnessId of fact.participantIds) {
        const witness = m.persons.get(witnessId)
        if (!witness) continue
        if (entirelyBefore(witness.death, fact.date) || entirelyBefore(fact.date, witness.birth)) {
          emit(factFinding(person, fact, { witness: personName(witness), type: factTypeParam(fact) }))
        }
      }
    }
  },
})

export const witnessAgeMin = defineRule({
  id: 'witness.age.min',
  category: 'facts',
  scope: 'fact',
  level: 'warning',
  params: { years: 12 },
  check(person, { m, params, emit }) {
    const limit = numberParam(params, 'years', 12)
    for (const fact of person.facts) {
      for (const witnessId of fact.participantIds) {
        const witness = m.persons.get(witnessId)
        if (!witness) continue
        const age = maxYears(witness.birth, fact.date)
        if (age === null || age < 0) continue
        const years = roundYears(age)
        if (years >= limit) continue
        emit(factFinding(person, fact, { witness: personName(witness), years, limit }))
      }
    }
  },
})

const SOURCED_TYPES = new Set(['BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'MARR'])

export const factMissingSource = defineRule({
  id: 'fact.missing.source',
  category: 'completeness',
  scope: 'fact',
  level: 'off',
  check(person, { emit }) {
    if (person.hasSource) return
    for (const fact of person.facts) {
      if (!SOURCED_TYPES.has(fact.type) || !hasBound(fact.date) || fact.hasCitation) continue
      emit(factFinding(person, fact, { type: factTypeParam(fact) }))
    }
  },
})

export const registrationVsEvent = defineRule({
  id: 'registration.vs.event',
  category: 'facts',
  scope: 'fact',
  level: 'warning',
  params: { days: 3 },
  check(person, { params, emit }) {
    const days = numberParam(params, 'days', 3)
    for (const fact of person.facts) {
      if (!isRegistration(fact) || !hasBound(fact.date)) continue
      const event = fact.custom!.toLowerCase().includes('death') ? person.death : person.birth
      const registered = fact.date
      if (event?.lo == null || registered.lo === null) continue
      const gap = registered.hi !== null && event.hi !== null ? registered.lo - event.hi : null
      if (entirelyBefore(registered, event) || (gap !== null && gap > days)) {
        emit(factFinding(person, fact, { days }))
      }
    }
  },
})
