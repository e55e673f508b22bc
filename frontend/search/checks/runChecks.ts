// The runner: resolves the settings, reads the model and applies every enabled rule
// and custom rule to the persons in focus, giving the findings in a fixed order.
import type { GenDate } from '@/records/dates'
import type { TreeDb } from '@/tree/TreeDb'
import { buildCheckModel } from './buildCheckModel'
import { exceptionKey, type CheckModel, type CheckPerson, type EmittedFinding, type Finding, type VitalField } from './checkModel'
import { checkCustomRule } from './customRules'
import { dateInterval, hasBound } from './dateInterval'
import { Pacer } from './pacer'
import type { RuleContext } from './rules/ruleDefinition'
import { loadRuleSettings, resolveRuleSettings, type CheckSettings, type CustomRule, type ResolvedRule } from './ruleSettings'

type Db = Pick<TreeDb, 'query'>

export interface RunOptions {
  settings?: CheckSettings
  now?: Date
  /** A vital date to check in place of the stored one; one-person runs only. */
  override?: { field: VitalField; date: GenDate }
  includeIgnored?: boolean
  onProgress?: (done: number, total: number) => void
}

/** What runs: the enabled built-in rules, then the custom rules. */
export interface CheckPlan {
  rules: ResolvedRule[]
  custom: CustomRule[]
}

export function checkPlan(settings: CheckSettings): CheckPlan {
  return { rules: resolveRuleSettings(settings), custom: Array.isArray(settings.custom) ? settings.custom : [] }
}

/** The raw findings of each focus person, by the person whose test emitted them. */
export type PersonFindings = Map<string, Finding[]>

function sinkFor(results: PersonFindings, ruleId: string, level: Finding['level']) {
  let list: Finding[] = []
  const emit = (finding: EmittedFinding) => {
    if (!finding.personId) return
    list.push({ ...finding, personId: finding.personId, ruleId, level })
  }
  const settle = (person: CheckPerson) => {
    if (list.length === 0) return
    const own = results.get(person.id)
    if (own) own.push(...list)
    else results.set(person.id, list)
    list = []
  }
  return { emit, settle }
}

/**
 * Applies the plan to the focus persons rule by rule, adding each person's findings
 * under that person. `pacer` lets the page run between persons of a long run.
 */
export async function applyPlan(
  plan: CheckPlan,
  m: CheckModel,
  focus: readonly CheckPerson[],
  results: PersonFindings,
  onProgress?: (done: number, total: number) => void,
  pacer?: Pacer,
): Promise<void> {
  const total = plan.rules.length + plan.custom.length
  let done = 0
  const everyPerson = async (ruleId: string, level: Finding['level'], test: (person: CheckPerson, emit: (f: EmittedFinding) => void) => void) => {
    const { emit, settle } = sinkFor(results, ruleId, level)
    for (let i = 0; i < focus.length; i++) {
      test(focus[i], emit)
      settle(focus[i])
      if (pacer && (i & 255) === 255) await pacer.turn()
    }
    onProgress?.(++done, total)
  }
  for (const { def, level, params } of plan.rules) {
    const context: RuleContext = { m, params, focus, emit: () => {} }
    await everyPerson(def.id, level, (person, emit) => {
      context.emit = emit
      def.check(person, context)
    })
  }
  for (const rule of plan.custom) {
    await everyPerson(`custom.${rule.id}`, rule.level, (person, emit) => checkCustomRule(rule, m, person, emit))
  }
}

function foldKey(finding: Finding): string {
  return [finding.ruleId, finding.targetType, finding.targetId, finding.field ?? '', finding.personId, JSON.stringify(finding.params)].join('|')
}

function isIgnored(m: CheckModel, finding: Finding): boolean {
  return m.exceptions.has(exceptionKey(finding.ruleId, finding.targetType, finding.targetId)) || m.exceptions.has(exceptionKey(finding.ruleId, 'person', finding.personId))
}

/**
 * The findings in run order (rule by rule, within a rule in the order of `order`),
 * repeats folded away and ignored ones dropped or marked.
 */
export function collectFindings(plan: CheckPlan, m: CheckModel, order: Iterable<string>, results: PersonFindings, includeIgnored: boolean): Finding[] {
  const bucketOf = new Map<string, number>()
  plan.rules.forEach(({ def }, i) => bucketOf.set(def.id, i))
  plan.custom.forEach((rule, i) => bucketOf.set(`custom.${rule.id}`, plan.rules.length + i))
  const buckets: Finding[][] = Array.from({ length: plan.rules.length + plan.custom.length }, () => [])
  for (const id of order) {
    for (const finding of results.get(id) ?? []) buckets[bucketOf.get(finding.ruleId)!]?.push(finding)
  }
  const seen = new Set<string>()
  const findings: Finding[] = []
  for (const bucket of buckets) {
    for (const finding of bucket) {
      const key = foldKey(finding)
      if (seen.has(key)) continue
      seen.add(key)
      if (!isIgnored(m, finding)) findings.push(finding)
      else if (includeIgnored) findings.push({ ...finding, ignored: true })
    }
  }
  return findings
}

/** Persons the checks look at: all but those excluded from checks. */
export function focusOf(m: CheckModel, ids: Iterable<string>): CheckPerson[] {
  const focus: CheckPerson[] = []
  for (const id of ids) {
    const person = m.persons.get(id)
    if (person && !person.exclude) focus.push(person)
  }
  return focus
}

function applyOverride(m: CheckModel, personId: string, override: NonNullable<RunOptions['override']>): void {
  const person = m.persons.get(personId)
  if (!person) return
  const interval = dateInterval(override.date)
  if (hasBound(interval)) person[override.field] = interval
  else delete person[override.field]
}

export async function runChecks(db: Db, personId: string | null, options: RunOptions = {}): Promise<Finding[]> {
  const settings = options.settings ?? (await loadRuleSettings(db))
  const m = await buildCheckModel(db, options.now ?? new Date(), personId)
  if (personId !== null && options.override) applyOverride(m, personId, options.override)
  const order = personId !== null ? [personId] : [...m.persons.keys()]
  const plan = checkPlan(settings)
  const results: PersonFindings = new Map()
  await applyPlan(plan, m, focusOf(m, order), results, options.onProgress, personId === null ? new Pacer() : undefined)
  return collectFindings(plan, m, order, results, options.includeIgnored ?? false)
}

export function checkPerson(db: Db, personId: string, options: RunOptions = {}): Promise<Finding[]> {
  return runChecks(db, personId, options)
}

export function checkTree(db: Db, options: Omit<RunOptions, 'override'> = {}): Promise<Finding[]> {
  return runChecks(db, null, options)
}
