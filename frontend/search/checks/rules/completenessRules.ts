// Rules on what a person record lacks: required fields and any relation at all.
import { childLinks, parentLinks, relationshipsOf, type CheckPerson } from '../checkModel'
import { defineRule } from './ruleDefinition'

const missing: Readonly<Record<string, (person: CheckPerson) => boolean>> = {
  given: (person) => !person.given,
  surname: (person) => !person.surname,
  sex: (person) => person.sex === 'U',
  birth: (person) => !person.birth,
  death: (person) => !person.death,
}

export const fieldsRequired = defineRule({
  id: 'fields.required',
  category: 'completeness',
  scope: 'person',
  level: 'off',
  params: { fields: 'given,surname' },
  check(person, { params, emit }) {
    const fields = typeof params.fields === 'string' ? params.fields : 'given,surname'
    for (const entry of fields.split(',').map((part) => part.trim())) {
      if (!Object.hasOwn(missing, entry) || !missing[entry](person)) continue
      const field = entry === 'given' || entry === 'surname' ? 'name' : entry
      emit({ targetType: 'person', targetId: person.id, personId: person.id, field, params: { field: entry } })
    }
  },
})

export const personIsolated = defineRule({
  id: 'person.isolated',
  category: 'completeness',
  scope: 'person',
  level: 'info',
  check(person, { m, emit }) {
    if (parentLinks(m, person.id).length > 0 || childLinks(m, person.id).length > 0 || relationshipsOf(m, person.id).length > 0) return
    emit({ targetType: 'person', targetId: person.id, personId: person.id, params: {} })
  },
})
