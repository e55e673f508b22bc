// Checking a person query that did not come from the query builder: one an AI answered,
// one stored in a query group, one that arrived with a hub change. Nothing is run for a
// query with problems; the problems say what is wrong in plain words.
import type { PersonQuery, PersonQueryCondition } from './personQuery'
import { allowsOp, isQueryField, maxGenerations, queryFields, sexValues, type QueryField } from './queryFields'

export type QueryCheck = { ok: true; ast: PersonQuery } | { ok: false; problems: string[] }

/** A query that cannot be run; its message lists the problems. */
export class InvalidQueryError extends Error {
  constructor(readonly problems: string[]) {
    super(`invalid query: ${problems.join('; ')}`)
    this.name = 'InvalidQueryError'
  }
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

const isText = (value: unknown) => typeof value === 'string' && value.trim() !== ''

const isGenerations = (value: unknown) => value === undefined || value === null || (Number.isInteger(value) && (value as number) >= 1 && (value as number) <= maxGenerations)

function isNumberValue(op: string, value: unknown): boolean {
  if (op !== 'between') return Number.isInteger(value)
  return Array.isArray(value) && value.length === 2 && value.every(Number.isInteger) && value[0] <= value[1]
}

function valueFits(field: QueryField, condition: Record<string, unknown>): boolean {
  const { op, value } = condition
  switch (queryFields[field].value) {
    case 'text':
      return isText(value)
    case 'sex':
      return (sexValues as readonly unknown[]).includes(value)
    case 'number':
      return isNumberValue(String(op), value)
    case 'boolean':
      return typeof value === 'boolean'
    case 'group':
      return typeof value === 'string' && value !== ''
    case 'person':
      return typeof value === 'string' && value !== '' && isGenerations(condition.generations)
  }
}

/** What keeps a condition from being turned into SQL at all: an unknown field or comparison. */
export function shapeProblem(condition: unknown): string | null {
  if (!isObject(condition)) return 'not an object'
  const { field, op } = condition
  if (!isQueryField(field)) return `unknown field "${String(field)}"`
  if (!allowsOp(field, op)) return `"${String(op)}" is not allowed for ${field}`
  return null
}

/** For a condition of known shape: a value that is not as its field takes. */
function valueProblem(condition: Record<string, unknown>): string | null {
  const field = condition.field as QueryField
  return valueFits(field, condition) ? null : `wrong value for ${field}`
}

function conditionProblem(condition: unknown, n: number, checkValues: boolean): string | null {
  const problem = shapeProblem(condition) ?? (checkValues ? valueProblem(condition as Record<string, unknown>) : null)
  return problem === null ? null : `condition ${n}: ${problem}`
}

function cleaned(condition: Record<string, unknown>): PersonQueryCondition {
  const field = condition.field as QueryField
  const kept: PersonQueryCondition = { field, op: condition.op as string, value: condition.value }
  if (queryFields[field].value === 'person' && condition.generations !== undefined) kept.generations = condition.generations as number | null
  return kept
}

/**
 * The problems of a query, in the order a reader meets them. Without `checkValues` only
 * the shape is checked (match, fields and comparisons), as the builder's own queries may
 * hold blank values that simply match what they match.
 */
export function queryProblems(value: unknown, checkValues = true): string[] {
  if (!isObject(value)) return ['query is not an object']
  const problems: string[] = []
  if (value.match !== 'all' && value.match !== 'any') problems.push(`match "${String(value.match)}"`)
  if (!Array.isArray(value.conditions)) return [...problems, 'no conditions']
  value.conditions.forEach((condition: unknown, index: number) => {
    const problem = conditionProblem(condition, index + 1, checkValues)
    if (problem) problems.push(problem)
  })
  return problems
}

/** The query cleaned of every key it does not use, or the reasons it cannot be used. */
export function validateQuery(value: unknown): QueryCheck {
  const problems = queryProblems(value)
  if (problems.length > 0) return { ok: false, problems }
  const query = value as Record<string, unknown> & { conditions: Record<string, unknown>[] }
  return { ok: true, ast: { match: query.match as PersonQuery['match'], conditions: query.conditions.map(cleaned) } }
}

/** A query kept as JSON text (a query group's), checked as it is read. */
export function readStoredQuery(json: string): QueryCheck {
  let value: unknown
  try {
    value = JSON.parse(json)
  } catch {
    value = undefined
  }
  return validateQuery(value)
}
