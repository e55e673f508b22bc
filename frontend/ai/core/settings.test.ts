import { describe, expect, it } from 'vitest'
import { defaultAiSettings, mergeAiSettings } from './settings'

describe('mergeAiSettings', () => {
  it('gives the defaults for a missing or unreadable setting', () => {
    expect(defaultAiSettings).toEqual({ model: 'claude-sonnet-5-5', monthlyBudgetEur: 10, confirmAboveEur: 1, redaction: 'pseudonym', keepPayloads: false })
    for (const stored of [null, undefined, 'ai', 42, [1, 2], true]) expect(mergeAiSettings(stored)).toEqual(defaultAiSettings)
  })

  it('takes each stored value over its default, key by key', () => {
    expect(mergeAiSettings({ monthlyBudgetEur: 0, redaction: 'omit' })).toEqual({ ...defaultAiSettings, monthlyBudgetEur: 0, redaction: 'omit' })
    expect(mergeAiSettings({ model: 'gpt-5.4', confirmAboveEur: 2.5, keepPayloads: true })).toEqual({
      ...defaultAiSettings,
      model: 'gpt-5.4',
      confirmAboveEur: 2.5,
      keepPayloads: true,
    })
  })

  it('keeps the default for a stored value of the wrong form, and drops keys it does not know', () => {
    const merged = mergeAiSettings({ model: '', monthlyBudgetEur: -5, confirmAboveEur: '3', redaction: 'none', keepPayloads: 'yes', extra: 1 })
    expect(merged).toEqual(defaultAiSettings)
    expect(mergeAiSettings({ monthlyBudgetEur: Number.NaN }).monthlyBudgetEur).toBe(10)
  })
})
