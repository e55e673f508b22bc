// The rule settings as a file: written with every built-in rule's resolved level and
// parameters, and read back only when every level, parameter and field in it is one
// the checks know, so a damaged or foreign file stores nothing.
import { checkRuleById, CHECK_RULES } from '../checks/checkRules'
import { CUSTOM_FIELDS, CUSTOM_OPS, RULE_LEVELS, resolveRuleSettings, type CheckSettings, type CustomRule, type RuleOverride } from '../checks/ruleSettings'

export const ruleProfileFileName = 'regels.json'

/** The file is not a rule profile, or holds a value the checks cannot use. */
export class BadProfileError extends Error {
  constructor(readonly detail: string) {
    super(`not a rule profile: ${detail}`)
  }
}

export function ruleProfileText(settings: CheckSettings, name: string): string {
  const resolved = new Map(resolveRuleSettings(settings).map((rule) => [rule.def.id, rule]))
  const rules: Record<string, RuleOverride> = {}
  for (const def of CHECK_RULES) {
    const rule = resolved.get(def.id)
    rules[def.id] = rule ? { level: rule.level, params: { ...rule.params } } : { level: 'off' }
  }
  return JSON.stringify({ id: 'export', name, rules, custom: settings.custom }, null, 2)
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)
const oneOf = <T extends string>(list: readonly T[], value: unknown): value is T => typeof value === 'string' && (list as readonly string[]).includes(value)

function override(ruleId: string, entry: unknown): RuleOverride {
  if (!isObject(entry)) throw new BadProfileError(`${ruleId} is not an object`)
  const found: RuleOverride = {}
  if (entry.level !== undefined) {
    if (!oneOf(RULE_LEVELS, entry.level)) throw new BadProfileError(`${ruleId} has level ${String(entry.level)}`)
    found.level = entry.level
  }
  if (entry.params !== undefined) {
    if (!isObject(entry.params)) throw new BadProfileError(`${ruleId} has parameters that are not an object`)
    const defaults = checkRuleById(ruleId)!.params
    const params: Record<string, number | string> = {}
    for (const [key, value] of Object.entries(entry.params)) {
      if (!Object.hasOwn(defaults, key)) throw new BadProfileError(`${ruleId} has no parameter ${key}`)
      const numeric = typeof defaults[key] === 'number'
      if (numeric ? typeof value !== 'number' || !Number.isFinite(value) : typeof value !== 'string') {
        throw new BadProfileError(`${ruleId}.${key} is not a ${numeric ? 'number' : 'text'}`)
      }
      params[key] = value as number | string
    }
    found.params = params
  }
  return found
}

function customRule(entry: unknown, index: number): CustomRule {
  const at = `custom rule ${index + 1}`
  if (!isObject(entry)) throw new BadProfileError(`${at} is not an object`)
  const { id, name, fieldA, fieldB, op, value, level } = entry
  if (typeof id !== 'string' || !/^c\d+$/.test(id)) throw new BadProfileError(`${at} has id ${String(id)}`)
  if (typeof name !== 'string') throw new BadProfileError(`${at} has no name`)
  if (!oneOf(CUSTOM_FIELDS, fieldA) || !oneOf(CUSTOM_FIELDS, fieldB)) throw new BadProfileError(`${at} compares an unknown field`)
  if (!oneOf(CUSTOM_OPS, op)) throw new BadProfileError(`${at} has comparison ${String(op)}`)
  if (typeof value !== 'number' || !Number.isFinite(value)) throw new BadProfileError(`${at} has a value that is not a number`)
  if (level !== 'error' && level !== 'warning' && level !== 'info') throw new BadProfileError(`${at} has level ${String(level)}`)
  return { id, name, fieldA, fieldB, op, value, level }
}

/** The settings a profile file gives, under the profile "default"; throws on text that is no JSON and on anything it cannot use. */
export function parseRuleProfile(text: string): CheckSettings {
  const file: unknown = JSON.parse(text)
  if (!isObject(file) || !isObject(file.rules)) throw new BadProfileError('no rules')
  const overrides: Record<string, RuleOverride> = {}
  for (const def of CHECK_RULES) if (Object.hasOwn(file.rules, def.id)) overrides[def.id] = override(def.id, file.rules[def.id])
  if (file.custom !== undefined && !Array.isArray(file.custom)) throw new BadProfileError('custom rules that are not a list')
  return { profile: 'default', overrides, custom: (file.custom ?? []).map(customRule) }
}
