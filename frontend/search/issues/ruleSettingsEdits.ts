// The changes the rule settings panel makes, each giving new settings (or null when a
// typed value cannot be used) and leaving the rest of the settings as they were.
import { checkRuleById } from '../checks/checkRules'
import type { CheckSettings, CustomRule, RuleOverride } from '../checks/ruleSettings'
import type { RuleLevel } from '../checks/rules/ruleDefinition'

/** Another profile: the user's level and parameter changes go, the custom rules stay. */
export function withProfile(settings: CheckSettings, profile: string): CheckSettings {
  return { ...settings, profile, overrides: {} }
}

function withOverride(settings: CheckSettings, ruleId: string, change: (entry: RuleOverride) => RuleOverride): CheckSettings {
  return { ...settings, overrides: { ...settings.overrides, [ruleId]: change(settings.overrides[ruleId] ?? {}) } }
}

export function withLevel(settings: CheckSettings, ruleId: string, level: RuleLevel): CheckSettings {
  return withOverride(settings, ruleId, (entry) => ({ ...entry, level }))
}

/** A typed parameter: a number where the rule's default is one (nothing when it is not finite), else the text. */
export function withParam(settings: CheckSettings, ruleId: string, key: string, text: string): CheckSettings | null {
  const numeric = typeof checkRuleById(ruleId)?.params[key] === 'number'
  const value = numeric ? Number(text.trim() === '' ? NaN : text) : text
  if (typeof value === 'number' && !Number.isFinite(value)) return null
  return withOverride(settings, ruleId, (entry) => ({ ...entry, params: { ...entry.params, [key]: value } }))
}

/** The number of the next custom rule: one past the digits of the last rule's id. */
export function nextCustomNumber(custom: readonly CustomRule[]): number {
  const last = custom.at(-1)
  const digits = last ? Number(last.id.replace(/\D/g, '')) : 0
  return (Number.isFinite(digits) ? digits : 0) + 1
}

export function withCustomAdded(settings: CheckSettings, nameOf: (n: number) => string): CheckSettings {
  const n = nextCustomNumber(settings.custom)
  const rule: CustomRule = { id: `c${n}`, name: nameOf(n), fieldA: 'birth', op: 'before', fieldB: 'death', value: 0, level: 'warning' }
  return { ...settings, custom: [...settings.custom, rule] }
}

export function withCustomChanged(settings: CheckSettings, id: string, patch: Partial<Omit<CustomRule, 'id'>>): CheckSettings {
  return { ...settings, custom: settings.custom.map((rule) => (rule.id === id ? { ...rule, ...patch } : rule)) }
}

export function withCustomRemoved(settings: CheckSettings, id: string): CheckSettings {
  return { ...settings, custom: settings.custom.filter((rule) => rule.id !== id) }
}

/** A typed custom value: a number, 0 when the text is none. */
export function customValue(text: string): number {
  const value = Number(text)
  return Number.isFinite(value) ? value : 0
}
