// The runner: resolves the settings, reads the model and applies every enabled rule
// and custom rule to the persons in focus, giving the findings in a fixed order.
import type { GenDate } from '@/records/dates'
import type { TreeDb } from '@/tree/TreeDb'
import { buildCheckModel } from './buildCheckModel'
import { exceptionKey, holdPerson, type CheckModel, type CheckPerson, type EmittedFinding, type Finding, type VitalField } from './checkModel'
import { checkCustomRule } from './customRules'
import { dateInterval, hasBound } from './dateInterval'
import { KeyOrderedMap } from './keyOrderedMap'
import { Pacer, runSteps, stepEnds, type Steps } from '@/shell/lib/pacer'
import type { RuleContext } from './rules/ruleDefinition'
import { loadRuleSettings, resolveRuleSettings, type CheckSettings, type CustomRule, type ResolvedRule } from './ruleSettings'

type Db = Pick<TreeDb, 'query' | 'queryRows'>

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

/** One test of the plan: a built-in rule with its settings, or a custom rule. */
interface PlannedTest {
  ruleId: string
  level: Finding['level']
  params: RuleContext['params']
  test: (person: CheckPerson, context: RuleContext) => void
}

function plannedTests(plan: CheckPlan): PlannedTest[] {
  return [
    ...plan.rules.map(({ def, level, params }) => ({ ruleId: def.id, level, params, test: def.check })),
    ...plan.custom.map((rule) => ({
      ruleId: `custom.${rule.id}`,
      level: rule.level,
      params: {},
      test: (person: CheckPerson, { m, emit }: RuleContext) => checkCustomRule(rule, m, person, emit),
    })),
  ]
}

/**
 * Applies the plan to the focus persons, adding each person's findings under that
 * person. All tests run on one person before the next, which keeps that person's
 * relatives at hand; `collectFindings` puts the findings back in rule order.
 * `onProgress` counts the tests done, in proportion to the persons checked.
 * `pacer` lets the page run between persons of a long run.
 */
export async function applyPlan(
  plan: CheckPlan,
  m: CheckModel,
  focus: readonly CheckPerson[],
  results: PersonFindings,
  onProgress?: (done: number, total: number) => void,
  pacer?: Pacer,
): Promise<void> {
  const tests = plannedTests(plan)
  const total = tests.length
  let reported = 0
  const report = (due: number) => {
    for (; reported < due; reported++) onProgress?.(reported + 1, total)
  }
  let current = tests[0]
  // The findings of the person under check, filed under that person once its tests are done.
  const own: Finding[] = []
  const context: RuleContext = {
    m,
    params: {},
    focus,
    emit: ({ targetType, targetId, personId, field, params }) => {
      if (!personId) return
      // Built whole: a field added later goes to a store of its own, one more object
      // for each of a large tree's findings.
      own.push(
        field === undefined
          ? { ruleId: current.ruleId, level: current.level, targetType, targetId, personId, params }
          : { ruleId: current.ruleId, level: current.level, targetType, targetId, personId, params, field },
      )
    },
  }
  try {
    for (let i = 0; i < focus.length; i++) {
      const person = focus[i]
      // Held while this person's tests run without a pause, so no other run sees it.
      holdPerson(m, person)
      for (const test of tests) {
        current = test
        context.params = test.params
        test.test(person, context)
      }
      if (own.length > 0) {
        // Copied to the size it needs: a million persons hold such a list.
        const had = results.get(person.id)
        results.set(person.id, had ? had.concat(own) : own.slice())
        own.length = 0
      }
      report(Math.floor(((i + 1) * total) / focus.length))
      if (pacer && (i & 63) === 63) await pacer.turn()
    }
  } finally {
    holdPerson(null)
  }
  report(total)
}

function sameFinding(a: Finding, b: Finding): boolean {
  return (
    a.targetType === b.targetType &&
    a.personId === b.personId &&
    (a.field ?? '') === (b.field ?? '') &&
    JSON.stringify(a.params) === JSON.stringify(b.params)
  )
}

function isIgnored(m: CheckModel, finding: Finding): boolean {
  if (m.exceptions.size === 0) return false
  return m.exceptions.has(exceptionKey(finding.ruleId, finding.targetType, finding.targetId)) || m.exceptions.has(exceptionKey(finding.ruleId, 'person', finding.personId))
}

/**
 * The findings in run order (rule by rule, within a rule in the order of `order`),
 * repeats folded away and ignored ones dropped or marked. A repeat has the same rule,
 * target, field, person and params as an earlier finding. In steps: a large tree's
 * findings take longer than a frame to gather.
 */
export function* collectFindingSteps(plan: CheckPlan, m: CheckModel, order: Iterable<string>, results: PersonFindings, includeIgnored: boolean): Steps<Finding[]> {
  const bucketOf = new Map<string, number>()
  plan.rules.forEach(({ def }, i) => bucketOf.set(def.id, i))
  plan.custom.forEach((rule, i) => bucketOf.set(`custom.${rule.id}`, plan.rules.length + i))
  const buckets: Finding[][] = Array.from({ length: plan.rules.length + plan.custom.length }, () => [])
  let i = 0
  for (const id of order) {
    for (const finding of results.get(id) ?? []) buckets[bucketOf.get(finding.ruleId)!]?.push(finding)
    if (stepEnds(i++)) yield
  }
  const findings: Finding[] = []
  for (let b = 0; b < buckets.length; b++) {
    const bucket = buckets[b]
    // Let go of each rule's list once it is gathered: a large tree's findings are many.
    buckets[b] = []
    // Within a rule, only findings on one target can repeat each other. A rule of a
    // large tree has as many targets as persons: they go in many small maps, and a
    // target's first finding stands alone, as most targets have only one.
    const byTarget = new KeyOrderedMap<Finding | Finding[]>()
    for (const finding of bucket) {
      const earlier = byTarget.get(finding.targetId)
      if (stepEnds(i++)) yield
      if (earlier === undefined) byTarget.set(finding.targetId, finding)
      else if (!Array.isArray(earlier)) {
        if (sameFinding(earlier, finding)) continue
        byTarget.set(finding.targetId, [earlier, finding])
      } else {
        if (earlier.some((other) => sameFinding(other, finding))) continue
        earlier.push(finding)
      }
      if (!isIgnored(m, finding)) findings.push(finding)
      else if (includeIgnored) findings.push({ ...finding, ignored: true })
    }
  }
  return findings
}

export function collectFindings(plan: CheckPlan, m: CheckModel, order: Iterable<string>, results: PersonFindings, includeIgnored: boolean): Finding[] {
  return runSteps(collectFindingSteps(plan, m, order, results, includeIgnored))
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
  person[override.field] = hasBound(interval) ? interval : undefined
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
