// The tree's check settings: a profile, the user's changes on top of it and the
// custom rules; and how they resolve into the rules that run.
import { getSetting } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { CHECK_PROFILES, CHECK_RULES, type CheckProfile } from './checkRules'
import type { CheckRuleDef, RuleLevel, RuleParams } from './rules/ruleDefinition'

export type CustomField = 'birth' | 'baptism' | 'death' | 'burial' | 'marriage' | 'divorce'
export type CustomOp = 'before' | 'after' | 'diffYearsMin' | 'diffYearsMax'

export const CUSTOM_FIELDS: readonly CustomField[] = ['birth', 'baptism', 'death', 'burial', 'marriage', 'divorce']
export const CUSTOM_OPS: readonly CustomOp[] = ['before', 'after', 'diffYearsMin', 'diffYearsMax']
export const RULE_LEVELS: readonly RuleLevel[] = ['error', 'warning', 'info', 'off']

export interface CustomRule {
  id: string
  name: string
  fieldA: CustomField
  fieldB: CustomField
  op: CustomOp
  value: number
  level: Exclude<RuleLevel, 'off'>
}

export interface RuleOverride {
  level?: RuleLevel
  params?: Record<string, number | string>
}

export interface CheckSettings {
  profile: string
  overrides: Record<string, RuleOverride>
  custom: CustomRule[]
}

export function defaultCheckSettings(): CheckSettings {
  return { profile: 'default', overrides: {}, custom: [] }
}

export async function loadRuleSettings(db: Pick<TreeDb, 'query'>): Promise<CheckSettings> {
  const stored = await getSetting(db, 'rules')
  if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return defaultCheckSettings()
  return { ...defaultCheckSettings(), ...(stored as Partial<CheckSettings>) }
}

export interface ResolvedRule {
  def: CheckRuleDef
  level: Exclude<RuleLevel, 'off'>
  params: RuleParams
}

export function profileById(id: string, profiles: readonly CheckProfile[] = CHECK_PROFILES): CheckProfile {
  return profiles.find((profile) => profile.id === id) ?? profiles.find((profile) => profile.id === 'default')!
}

/** The enabled built-in rules in table order, with their levels and parameters. */
export function resolveRuleSettings(settings: CheckSettings, profiles: readonly CheckProfile[] = CHECK_PROFILES): ResolvedRule[] {
  const profile = profileById(settings.profile, profiles)
  const resolved: ResolvedRule[] = []
  for (const def of CHECK_RULES) {
    const override = settings.overrides?.[def.id]
    const entry = profile.rules[def.id]
    const level = override?.level ?? entry?.level ?? def.level
    if (level === 'off') continue
    resolved.push({ def, level, params: { ...def.params, ...entry?.params, ...override?.params } })
  }
  return resolved
}
