import { describe, expect, it } from 'vitest'
import type { CheckSettings, CustomRule } from '../checks/ruleSettings'
import { customValue, withCustomAdded, withLevel, withParam, withProfile } from './ruleSettingsEdits'

const rule = (id: string): CustomRule => ({ id, name: id, fieldA: 'birth', fieldB: 'death', op: 'before', value: 0, level: 'info' })
const base: CheckSettings = { profile: 'default', overrides: { 'age.max': { level: 'error' } }, custom: [rule('c1')] }

describe('rule settings edits', () => {
  it('switch the profile, dropping every override but keeping the custom rules', () => {
    expect(withProfile(base, 'strict')).toEqual({ profile: 'strict', overrides: {}, custom: [rule('c1')] })
  })

  it('keep the other entries of a rule when its level or a parameter changes', () => {
    const next = withParam(withLevel(base, 'age.max', 'info'), 'age.max', 'years', '95')!
    expect(next.overrides['age.max']).toEqual({ level: 'info', params: { years: 95 } })
  })

  it('save nothing for letters in a number, and text in a text parameter as it is', () => {
    expect(withParam(base, 'age.max', 'years', 'honderd')).toBeNull()
    expect(withParam(base, 'age.max', 'years', ' ')).toBeNull()
    expect(withParam(base, 'fields.required', 'fields', 'given, sex')?.overrides['fields.required']).toEqual({ params: { fields: 'given, sex' } })
  })

  it('number a new custom rule one past the last one, even when fewer remain', () => {
    const added = withCustomAdded({ ...base, custom: [rule('c2'), rule('c7')] }, (n) => `Eigen regel ${n}`)
    expect(added.custom.at(-1)).toEqual({ id: 'c8', name: 'Eigen regel 8', fieldA: 'birth', op: 'before', fieldB: 'death', value: 0, level: 'warning' })
    expect(withCustomAdded({ ...base, custom: [] }, String).custom[0].id).toBe('c1')
    expect([customValue('12'), customValue('twaalf')]).toEqual([12, 0])
  })
})
