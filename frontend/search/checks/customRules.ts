// The user's own rules: two of a person's dates compared in one of four ways.
import { relationshipsOf, type CheckModel, type CheckPerson, type EmittedFinding } from './checkModel'
import { entirelyBefore, hasBound, maxYears, minYears, type DateInterval } from './dateInterval'
import type { CustomField, CustomRule } from './ruleSettings'

/** A field's date: a vital, or the earliest dated marriage or divorce of the person's relationships. */
function fieldValue(m: CheckModel, person: CheckPerson, field: CustomField): DateInterval | undefined {
  if (field !== 'marriage' && field !== 'divorce') return person[field]
  let earliest: DateInterval | undefined
  for (const rel of relationshipsOf(m, person.id)) {
    const date = rel[field]
    if (hasBound(date) && (!earliest || (date.lo ?? 0) < (earliest.lo ?? 0))) earliest = date
  }
  return earliest
}

function breaks(rule: CustomRule, a: DateInterval | undefined, b: DateInterval | undefined): boolean {
  switch (rule.op) {
    case 'before':
      return entirelyBefore(b, a)
    case 'after':
      return entirelyBefore(a, b)
    case 'diffYearsMin': {
      const years = maxYears(a, b)
      return years !== null && years < rule.value
    }
    case 'diffYearsMax': {
      const years = minYears(a, b)
      return years !== null && years > rule.value
    }
    default:
      return false
  }
}

export function checkCustomRule(rule: CustomRule, m: CheckModel, person: CheckPerson, emit: (finding: EmittedFinding) => void): void {
  if (!breaks(rule, fieldValue(m, person, rule.fieldA), fieldValue(m, person, rule.fieldB))) return
  const finding: EmittedFinding = {
    targetType: 'person',
    targetId: person.id,
    personId: person.id,
    params: { name: rule.name, a: rule.fieldA, b: rule.fieldB, value: rule.value },
  }
  if (rule.fieldB !== 'marriage' && rule.fieldB !== 'divorce') finding.field = rule.fieldB
  emit(finding)
}
