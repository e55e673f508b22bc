// The monthly budget of a tree, the threshold above which the user confirms a
// request, and the cost limit of one feature run.
import { AiError } from './AiError'
import type { AiSettings } from './settings'

export type BudgetCheck = { ok: false; reason: 'monthly'; remainingEur: number } | { ok: true; needsConfirm: boolean }

/** Reaching the budget exactly still fits; costing exactly the threshold needs no confirmation. */
export function checkAiBudget(costEur: number, spentEur: number, settings: Pick<AiSettings, 'monthlyBudgetEur' | 'confirmAboveEur'>): BudgetCheck {
  const budget = settings.monthlyBudgetEur
  if (budget > 0 && spentEur + costEur > budget) return { ok: false, reason: 'monthly', remainingEur: Math.max(0, budget - spentEur) }
  return { ok: true, needsConfirm: costEur > settings.confirmAboveEur }
}

/** The cost limit of one feature run: ask `fits` with the estimate before a request, `charge` the real cost after it. */
export class BulkBudget {
  spentEur = 0

  /** A limit of 0 or less means no limit. */
  constructor(readonly limitEur: number) {}

  fits(costEur: number): boolean {
    return this.limitEur <= 0 || this.spentEur + costEur <= this.limitEur
  }

  charge(costEur: number): void {
    this.spentEur += costEur
    if (this.limitEur > 0 && this.spentEur > this.limitEur) throw new AiError('budget', `bulk limit of €${this.limitEur} reached`)
  }
}
