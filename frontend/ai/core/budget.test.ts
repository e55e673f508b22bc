import { describe, expect, it } from 'vitest'
import { AiError } from './AiError'
import { BulkBudget, checkAiBudget } from './budget'

describe('checkAiBudget', () => {
  const settings = { monthlyBudgetEur: 10, confirmAboveEur: 1 }

  it.each([
    [0.5, 9.5, settings, { ok: true, needsConfirm: false }],
    [0.51, 9.5, settings, { ok: false, reason: 'monthly', remainingEur: 0.5 }],
    [1, 12, settings, { ok: false, reason: 'monthly', remainingEur: 0 }],
    [500, 1000, { monthlyBudgetEur: 0, confirmAboveEur: 1 }, { ok: true, needsConfirm: true }],
    [1, 0, settings, { ok: true, needsConfirm: false }],
    [1.01, 0, settings, { ok: true, needsConfirm: true }],
  ])('a cost of %d with %d spent and %j gives %j', (cost, spent, given, answer) => {
    expect(checkAiBudget(cost, spent, given)).toEqual(answer)
  })
})

describe('BulkBudget', () => {
  it('without a limit always fits and never throws', () => {
    const budget = new BulkBudget(0)
    expect(budget.fits(1e9)).toBe(true)
    budget.charge(1e9)
    expect(budget.spentEur).toBe(1e9)
  })

  it('fits up to the limit exactly, then refuses what would go over it', () => {
    const budget = new BulkBudget(2)
    budget.charge(1.5)
    expect(budget.fits(0.5)).toBe(true)
    expect(budget.fits(0.51)).toBe(false)
  })

  it('throws a budget error on the charge that goes over the limit, having counted it', () => {
    const budget = new BulkBudget(2)
    budget.charge(1.5)
    let thrown: unknown
    try {
      budget.charge(0.6)
    } catch (error) {
      thrown = error
    }
    expect(thrown).toBeInstanceOf(AiError)
    expect(thrown).toMatchObject({ code: 'budget', message: 'bulk limit of €2 reached' })
    expect(budget.spentEur).toBeCloseTo(2.1, 10)
  })
})
