// The shape of a built-in check rule and the helpers its tests share.
import type { CheckModel, CheckPerson, EmittedFinding } from '../checkModel'

export type RuleLevel = 'error' | 'warning' | 'info' | 'off'
export type RuleCategory = 'dates' | 'family' | 'facts' | 'completeness'
export type RuleScope = 'person' | 'relationship' | 'fact'
export type RuleParams = Readonly<Record<string, number | string>>

export interface RuleContext {
  m: CheckModel
  params: RuleParams
  focus: readonly CheckPerson[]
  emit: (finding: EmittedFinding) => void
}

export interface CheckRuleDef {
  id: string
  category: RuleCategory
  scope: RuleScope
  level: RuleLevel
  /** Default parameters; their value types decide how typed values are read. */
  params: RuleParams
  run(context: RuleContext): void
  /** The test for one focus person; `run` applies it to every focus person in order. */
  check(person: CheckPerson, context: RuleContext): void
}

type RuleSpec = Omit<CheckRuleDef, 'run' | 'params'> & { params?: RuleParams }

export function defineRule(spec: RuleSpec): CheckRuleDef {
  return {
    ...spec,
    params: Object.freeze({ ...spec.params }),
    run(context) {
      for (const person of context.focus) spec.check(person, context)
    },
  }
}

/** The parameter when it is a number, else the rule's built-in value. */
export function numberParam(params: RuleParams, key: string, builtIn: number): number {
  const value = params[key]
  return typeof value === 'number' && Number.isFinite(value) ? value : builtIn
}
