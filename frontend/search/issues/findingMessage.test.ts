import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import type { Finding } from '../checks/checkModel'
import { findingMessage } from './findingMessage'

const finding = (ruleId: string, params: Finding['params']): Finding => ({ ruleId, level: 'info', targetType: 'person', targetId: 'p', personId: 'p', params })

describe('finding messages', () => {
  const cases: [string, string, Finding, string][] = [
    ['vital names', 'nl', finding('date.order.vitals', { a: 'birth', b: 'death' }), 'Overlijden komt vóór Geboorte'],
    ['vital names in English', 'en', finding('date.order.vitals', { a: 'baptism', b: 'burial' }), 'Burial is before Religion'],
    ['a fact tag as its lower-cased label', 'nl', finding('fact.missing.source', { type: 'BAPM' }), 'doop heeft geen bron'],
    ['a known custom type from the catalogue', 'en', finding('fact.missing.source', { type: 'Birth registration' }), 'birth registration has no source'],
    ['an unknown custom type lower-cased', 'nl', finding('date.future', { type: 'Kermis Bezoek' }), 'De datum van kermis bezoek ligt in de toekomst'],
    ['nine months after a father’s death', 'nl', finding('child.after.father.death', { parent: 'Jan' }), 'Geboren meer dan negen maanden na het overlijden van vader Jan'],
    ['nine months in English', 'en', finding('child.after.father.death', { parent: 'Jan' }), 'Born more than nine months after the death of father Jan'],
    ['nine months in Frisian', 'fy', finding('child.after.father.death', { parent: 'Jan' }), 'Berne mear as njoggen moanne nei it ferstjerren fan heit Jan'],
    ['an age with a decimal comma', 'nl', finding('parent.age.mother.min', { parent: 'Jan', years: 13.9, limit: 14 }), 'Moeder Jan was 13,9 bij de geboorte (minimaal 14)'],
    ['an age with a decimal point', 'en', finding('marriage.age.min', { person: 'Jan', years: 15.5, limit: 16 }), 'Jan was 15.5 at the marriage (minimum 16)'],
    ['an age in Frisian', 'fy', finding('witness.age.min', { witness: 'Jan', years: 11.9, limit: 12.5 }), 'Tsjûge Jan wie 11,9 (minimaal 12,5)'],
    ['a limit with a digit group', 'nl', finding('registration.vs.event', { days: 1000 }), 'De registratie ligt meer dan 1.000 dagen van de gebeurtenis'],
    ['a custom rule with its fields', 'nl', finding('custom.c1', { name: 'Huwelijk na doop', a: 'baptism', b: 'marriage', value: 0 }), 'Huwelijk na doop: Religie / Huwelijk (0)'],
    ['an entry of required fields kept as it is', 'nl', finding('fields.required', { field: 'given' }), 'Verplicht veld ontbreekt: given'],
  ]
  it.each(cases)('%s', (_what, language, given, text) => {
    i18n.global.locale.value = language as 'nl'
    expect(findingMessage(i18n.global, language, given)).toBe(text)
  })
})
