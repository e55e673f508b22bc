import { describe, expect, it } from 'vitest'
import { resolveRuleSettings, type CheckSettings } from '../checks/ruleSettings'
import { BadProfileError, parseRuleProfile, ruleProfileText } from './ruleProfileFile'

const custom = { id: 'c7', name: 'Doop kort na geboorte', fieldA: 'birth', fieldB: 'baptism', op: 'diffYearsMax', value: 1, level: 'info' } as const

describe('rule profile files', () => {
  it('reproduce every rule setting and the custom rules under the profile "default"', () => {
    const settings: CheckSettings = {
      profile: 'strict',
      overrides: { 'age.max': { params: { years: 105 } }, 'date.future': { level: 'off' }, 'sex.vs.role': { level: 'info' } },
      custom: [custom],
    }
    const text = ruleProfileText(settings, 'Geëxporteerd profiel')
    expect(JSON.parse(text)).toMatchObject({ id: 'export', name: 'Geëxporteerd profiel', rules: { 'date.future': { level: 'off' } } })
    const imported = parseRuleProfile(text)
    expect(imported.profile).toBe('default')
    expect(imported.custom).toEqual([custom])
    const shape = (s: CheckSettings) => resolveRuleSettings(s).map(({ def, level, params }) => [def.id, level, params])
    expect(shape(imported)).toEqual(shape(settings))
  })

  const bad: [string, unknown][] = [
    ['no rules', { id: 'x' }],
    ['an unknown level', { rules: { 'age.max': { level: 'loud' } } }],
    ['a parameter the rule lacks', { rules: { 'age.max': { params: { months: 3 } } } }],
    ['text for a number', { rules: { 'age.max': { params: { years: 'honderd' } } } }],
    ['a number for text', { rules: { 'fields.required': { params: { fields: 3 } } } }],
    ['a custom rule on an unknown field', { rules: {}, custom: [{ ...custom, fieldB: 'graduation' }] }],
    ['a custom rule without a numeric value', { rules: {}, custom: [{ ...custom, value: '1' }] }],
    ['a custom rule turned off', { rules: {}, custom: [{ ...custom, level: 'off' }] }],
  ]
  it.each(bad)('refuse a file with %s', (_what, file) => {
    expect(() => parseRuleProfile(JSON.stringify(file))).toThrow(BadProfileError)
  })

  it('refuse text that is not JSON, and pass over rules they do not know', () => {
    expect(() => parseRuleProfile('{rules')).toThrow(SyntaxError)
    expect(parseRuleProfile(JSON.stringify({ rules: { 'old.rule': { level: 'loud' } } }))).toEqual({ profile: 'default', overrides: {}, custom: [] })
  })
})
