// A few persons, facts and links built in a line each, and one built-in rule run over
// them: enough for a table of cases on both sides of a rule's boundaries.
import { assembleModel } from '../assembleModel'
import { checkRuleById } from '../checkRules'
import type { EmittedFinding } from '../checkModel'
import type { CheckRows } from '../checkRows'
import type { RuleParams } from '../rules/ruleDefinition'

/** "1850-03-01" for an exact date, or the stored kind with its date columns. */
export type DateSpec = string | readonly [kind: string, date1: string | null, date2?: string | null]

/** Fact tag (or "EVEN:custom type") to its date. */
export type FactSpecs = Record<string, DateSpec>

const DAY_MS = 86_400_000

/** The day `days` after (or before, when negative) an ISO day. */
export function plusDays(day: string, days: number): string {
  return new Date(Date.parse(`${day}T00:00:00Z`) + days * DAY_MS).toISOString().slice(0, 10)
}

export class RuleScene {
  readonly rows: CheckRows = { persons: [], names: [], facts: [], rels: [], links: [], cited: [], participants: [], exceptions: [] }
  private factCount = 0

  person(id: string, sex: string, facts: FactSpecs = {}, living: number | null = null): string {
    this.rows.persons.push([id, sex, living, 0])
    this.rows.names.push([id, 'Jan', id, 1, 0, `n-${id}`])
    this.facts('person', id, facts)
    return id
  }

  fact(ownerType: string, ownerId: string, tag: string, date: DateSpec): string {
    const id = `f${++this.factCount}`
    const [type, custom = null] = tag.split(':')
    const [kind, date1, date2 = null] = typeof date === 'string' ? ['exact', date] : date
    this.rows.facts.push([id, ownerType, ownerId, type, custom, kind, date1, date2, this.factCount, 'x'])
    return id
  }

  facts(ownerType: string, ownerId: string, facts: FactSpecs): void {
    for (const [tag, date] of Object.entries(facts)) this.fact(ownerType, ownerId, tag, date)
  }

  link(childId: string, parentId: string, type = 'biological'): void {
    this.rows.links.push([`l-${childId}-${parentId}`, childId, parentId, type, null])
  }

  rel(id: string, p1: string | null, p2: string | null, facts: FactSpecs = {}, type = 'marriage'): string {
    this.rows.rels.push([id, p1, p2, type, this.rows.rels.length])
    this.facts('relationship', id, facts)
    return id
  }

  takesPart(factId: string, personId: string): void {
    this.rows.participants.push([factId, personId])
  }

  cite(targetType: 'fact' | 'person', targetId: string): void {
    this.rows.cited.push([targetType, targetId])
  }
}

/**
 * What the rule finds with every person in focus, each finding once as the runner
 * folds them (both partners lead to a relationship's); `params` overlay the rule's
 * own, `today` is a Julian day number.
 */
export async function ruleFindings(ruleId: string, scene: RuleScene, params: RuleParams = {}, today = 0): Promise<EmittedFinding[]> {
  const rule = checkRuleById(ruleId)
  if (!rule) throw new Error(`no rule ${ruleId}`)
  const m = await assembleModel(scene.rows, today)
  const found = new Map<string, EmittedFinding>()
  const emit = (finding: EmittedFinding) => found.set(JSON.stringify(finding), finding)
  rule.run({ m, params: { ...rule.params, ...params }, focus: [...m.persons.values()], emit })
  return [...found.values()]
}
