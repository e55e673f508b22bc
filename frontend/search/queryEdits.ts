// The query builder's edits: each gives a new query and leaves the given one as it was,
// so the builder can hand its parent a fresh object on every change.
import type { PersonQuery, PersonQueryCondition } from '@/records/personQueries/personQuery'
import { isQueryField, queryFields } from '@/records/personQueries/queryFields'

/** The range a condition gets when its comparison becomes "between". */
export const newRange: readonly [number, number] = [1800, 1900]
/** The number a condition gets when its comparison stops being "between". */
export const newNumber = 1900

export const newCondition = (): PersonQueryCondition => ({ field: 'surname', op: 'eq', value: '' })

function withConditionAt(query: PersonQuery, index: number, change: (condition: PersonQueryCondition) => PersonQueryCondition): PersonQuery {
  return { ...query, conditions: query.conditions.map((condition, at) => (at === index ? change(condition) : condition)) }
}

export const withMatch = (query: PersonQuery, match: PersonQuery['match']): PersonQuery => ({ ...query, match })

export const withAddedCondition = (query: PersonQuery): PersonQuery => ({ ...query, conditions: [...query.conditions, newCondition()] })

export const withoutCondition = (query: PersonQuery, index: number): PersonQuery => ({
  ...query,
  conditions: query.conditions.filter((_, at) => at !== index),
})

/** A new field starts afresh: its first comparison and the value a new condition of it has. */
export function withField(query: PersonQuery, index: number, field: string): PersonQuery {
  if (!isQueryField(field)) return query
  const info = queryFields[field]
  return withConditionAt(query, index, () => ({ field, op: info.ops[0], value: info.initial }))
}

/** Into "between" the value becomes a range, out of it a single number; otherwise it stays. */
export function withOp(query: PersonQuery, index: number, op: string): PersonQuery {
  return withConditionAt(query, index, (condition) => {
    if (op === 'between' && condition.op !== 'between') return { ...condition, op, value: [...newRange] }
    if (op !== 'between' && condition.op === 'between') return { ...condition, op, value: newNumber }
    return { ...condition, op }
  })
}

export const withValue = (query: PersonQuery, index: number, value: unknown): PersonQuery =>
  withConditionAt(query, index, (condition) => ({ ...condition, value }))

/** One end of a range; a value that is no range yet starts from the new range. */
export function withRangeEnd(query: PersonQuery, index: number, end: 0 | 1, value: number): PersonQuery {
  return withConditionAt(query, index, (condition) => {
    const range = Array.isArray(condition.value) && condition.value.length === 2 ? [...condition.value] : [...newRange]
    range[end] = value
    return { ...condition, value: range }
  })
}

/** Generations from the number field: empty, 0 or less means the whole line. */
export function withGenerations(query: PersonQuery, index: number, text: string): PersonQuery {
  const generations = text.trim() === '' ? 0 : Number(text)
  return withConditionAt(query, index, ({ generations: _, ...condition }) => (generations > 0 ? { ...condition, generations } : condition))
}
