// The fields a person query can test, in the order the query builder offers them: for
// each, the comparisons it allows (the first is the one a new condition starts with),
// the kind of value it takes and the value a new condition of that field starts with.

export type QueryOp = 'eq' | 'ne' | 'contains' | 'startsWith' | 'lt' | 'gt' | 'between' | 'is'

export type QueryValueKind = 'text' | 'sex' | 'number' | 'boolean' | 'group' | 'person'

export interface QueryFieldInfo {
  ops: readonly QueryOp[]
  value: QueryValueKind
  initial: string | number | boolean
}

const textOps = ['eq', 'ne', 'contains', 'startsWith'] as const
const numberOps = ['eq', 'lt', 'gt', 'between'] as const

const text = (ops: readonly QueryOp[]): QueryFieldInfo => ({ ops, value: 'text', initial: '' })
const number: QueryFieldInfo = { ops: numberOps, value: 'number', initial: 1900 }
const flag: QueryFieldInfo = { ops: ['is'], value: 'boolean', initial: true }
const person: QueryFieldInfo = { ops: ['is'], value: 'person', initial: '' }

export const queryFields = {
  surname: text(textOps),
  given: text(textOps),
  sex: { ops: ['eq', 'ne'], value: 'sex', initial: 'M' },
  birthYear: number,
  deathYear: number,
  place: text(['eq', 'contains', 'startsWith']),
  occupation: text(['eq', 'contains', 'startsWith']),
  religion: text(['eq', 'contains']),
  hasPartner: flag,
  hasParents: flag,
  hasChildren: flag,
  hasSource: flag,
  inGroup: { ops: ['is'], value: 'group', initial: '' },
  ageAtMarriage: number,
  living: flag,
  descendantOf: person,
  ancestorOf: person,
} as const satisfies Record<string, QueryFieldInfo>

export type QueryField = keyof typeof queryFields

export const queryFieldNames = Object.keys(queryFields) as QueryField[]

export const sexValues = ['M', 'F', 'U'] as const

/** Generations a line of descent or ancestry may span; also the span when none is given. */
export const maxGenerations = 200

export function isQueryField(field: unknown): field is QueryField {
  return typeof field === 'string' && Object.hasOwn(queryFields, field)
}

export function allowsOp(field: QueryField, op: unknown): op is QueryOp {
  return (queryFields[field].ops as readonly unknown[]).includes(op)
}
