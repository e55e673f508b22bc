// The built-in rules in their fixed order, and the two profiles that set them.
import { fieldsRequired, personIsolated } from './rules/completenessRules'
import { ageMax, dateFuture, dateIncomplete, dateOrderVitals, deathBeforeLastFact } from './rules/dateRules'
import { factMissingSource, registrationVsEvent, witnessAgeMin, witnessAlive } from './rules/factRules'
import {
  childAfterFatherDeath,
  childAfterMotherDeath,
  cycleDetected,
  parentAgeFatherMax,
  parentAgeFatherMin,
  parentAgeMotherMax,
  parentAgeMotherMin,
  parentsTooManyBiological,
  sexVsRole,
} from './rules/parentRules'
import { divorceBeforeMarriage, marriageAfterDeath, marriageAgeMin, marriageBeforeBirth, relationshipsOverlap } from './rules/relationshipRules'
import type { CheckRuleDef, RuleLevel, RuleParams } from './rules/ruleDefinition'

export const CHECK_RULES: readonly CheckRuleDef[] = Object.freeze([
  dateOrderVitals,
  parentAgeMotherMin,
  parentAgeMotherMax,
  parentAgeFatherMin,
  parentAgeFatherMax,
  childAfterMotherDeath,
  childAfterFatherDeath,
  marriageAgeMin,
  marriageAfterDeath,
  marriageBeforeBirth,
  deathBeforeLastFact,
  ageMax,
  dateFuture,
  dateIncomplete,
  relationshipsOverlap,
  divorceBeforeMarriage,
  witnessAlive,
  witnessAgeMin,
  parentsTooManyBiological,
  cycleDetected,
  sexVsRole,
  fieldsRequired,
  factMissingSource,
  registrationVsEvent,
  personIsolated,
])

export const CHECK_RULE_IDS: readonly string[] = Object.freeze(CHECK_RULES.map((rule) => rule.id))

export function checkRuleById(id: string): CheckRuleDef | undefined {
  return CHECK_RULES.find((rule) => rule.id === id)
}

export interface ProfileEntry {
  level: RuleLevel
  params?: RuleParams
}

export interface CheckProfile {
  id: string
  name: string
  rules: Readonly<Record<string, ProfileEntry>>
}

const e = (level: RuleLevel, params?: RuleParams): ProfileEntry => (params ? { level, params } : { level })

export const CHECK_PROFILES: readonly CheckProfile[] = Object.freeze([
  {
    id: 'default',
    name: 'Standaard',
    rules: {
      'date.order.vitals': e('error'),
      'parent.age.mother.min': e('warning', { years: 14 }),
      'parent.age.mother.max': e('warning', { years: 55 }),
      'parent.age.father.min': e('warning', { years: 14 }),
      'parent.age.father.max': e('warning', { years: 80 }),
      'child.after.mother.death': e('error'),
      'child.after.father.death': e('error', { months: 9 }),
      'marriage.age.min': e('warning', { years: 16 }),
      'marriage.after.death': e('error'),
      'marriage.before.birth': e('error'),
      'death.before.last.fact': e('warning'),
      'age.max': e('warning', { years: 110 }),
      'date.future': e('warning'),
      'date.incomplete': e('off'),
      'relationships.overlap': e('warning'),
      'divorce.before.marriage': e('error'),
      'witness.alive': e('warning'),
      'witness.age.min': e('warning', { years: 12 }),
      'parents.too.many.biological': e('error'),
      'cycle.detected': e('error'),
      'sex.vs.role': e('warning'),
      'fields.required': e('off', { fields: 'given,surname' }),
      'fact.missing.source': e('off'),
      'registration.vs.event': e('warning', { days: 3 }),
      'person.isolated': e('off'),
    },
  },
  {
    id: 'strict',
    name: 'Streng',
    rules: {
      'date.order.vitals': e('error'),
      'parent.age.mother.min': e('error', { years: 15 }),
      'parent.age.mother.max': e('warning', { years: 50 }),
      'parent.age.father.min': e('error', { years: 15 }),
      'parent.age.father.max': e('warning', { years: 70 }),
      'child.after.mother.death': e('error'),
      'child.after.father.death': e('error', { months: 9 }),
      'marriage.age.min': e('warning', { years: 18 }),
      'marriage.after.death': e('error'),
      'marriage.before.birth': e('error'),
      'death.before.last.fact': e('error'),
      'age.max': e('warning', { years: 100 }),
      'date.future': e('error'),
      'date.incomplete': e('info'),
      'relationships.overlap': e('error'),
      'divorce.before.marriage': e('error'),
      'witness.alive': e('warning'),
      'witness.age.min': e('warning', { years: 14 }),
      'parents.too.many.biological': e('error'),
      'cycle.detected': e('error'),
      'sex.vs.role': e('warning'),
      'fields.required': e('info', { fields: 'given,surname,sex,birth' }),
      'fact.missing.source': e('info'),
      'registration.vs.event': e('warning', { days: 3 }),
      'person.isolated': e('info'),
    },
  },
])
