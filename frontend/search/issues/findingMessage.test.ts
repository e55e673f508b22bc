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
    ['the months a father rule was given', 'en', finding('child.after.father.death', { parent: 'Jan', months: 10 }), 'Born more than 10 months after the death of father Jan'],
    ['a custom rule with its fields', 'nl', finding('custom.c1', { name: 'Huwelijk na doop', a: 'baptism', b: 'marriage', value: 0 }), 'Huwelijk na doop: Religie / Huwelijk (0)'],
    ['an entry of required fields kept as it is', 'nl', finding('fields.required', { field: 'given' }), 'Verplicht veld ontbreekt: given'],
  ]
  it.each(cases)('%s', (_what, language, given, text) => {
    i18n.global.locale.value = language as 'nl'
    expect(findingMessage(i18n.global, language, given)).toBe(text)
  })
})
