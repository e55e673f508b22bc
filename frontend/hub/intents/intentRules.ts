// The value rules a parked intent's members are checked by. Each rule gives the value
// to keep (undefined: the member stays out) or throws an `IntentError` named after the
// member, so that a refused intent tells which member was wrong.
import { isSingleDateKind, type DatePart } from '@/records/dates/genDate'

export class IntentError extends Error {
  override readonly name = 'IntentError'
}

export type Rule = (value: unknown, name: string) => unknown

export type Plain = Readonly<Record<string, unknown>>

export function isPlain(value: unknown): value is Plain {
  return value !== null && typeof value === 'object' && !Array.isArray(value)
}

function refuse(name: string): never {
  throw new IntentError(name)
}

const uuidPattern = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i

export const uuid: Rule = (value, name) => (typeof value === 'string' && value.length <= 64 && uuidPattern.test(value) ? value : refuse(name))

export const ref: Rule = (value, name) => (typeof value === 'string' && value.length <= 200 && value.trim() !== '' ? value : refuse(name))

/** Text of at most `max` code units; `words` also asks for more than white space. */
export function text(max: number, words = false): Rule {
  return (value, name) => (typeof value === 'string' && value.length <= max && (!words || value.trim() !== '') ? value : refuse(name))
}

/** Absent or null (kept as they are), or text of at most `max` code units. */
export function opt(max: number): Rule {
  return (value, name) => (value === undefined || value === null ? value : text(max)(value, name))
}

/** A rule that also admits absence. */
export function optional(rule: Rule): Rule {
  return (value, name) => (value === undefined ? undefined : rule(value, name))
}

export function oneOf(...values: readonly unknown[]): Rule {
  return (value, name) => (values.includes(value) ? value : refuse(name))
}

export function integer(min: number, max: number): Rule {
  return (value, name) => (Number.isInteger(value) && (value as number) >= min && (value as number) <= max ? value : refuse(name))
}

export const certainty: Rule = optional(integer(0, 3))

export const flag: Rule = optional(oneOf(true, false))

export function matching(pattern: RegExp, max: number): Rule {
  return (value, name) => (typeof value === 'string' && value.length <= max && pattern.test(value) ? value : refuse(name))
}

const nameMembers = ['given', 'prefix', 'surname', 'nickname', 'patronymic'] as const

export const nameParts: Rule = (value, name) => {
  if (!isPlain(value)) refuse(name)
  return pick(value, Object.fromEntries(nameMembers.map((part) => [part, opt(200)])), `${name}.`)
}

export const target: Rule = (value, name) => {
  if (!isPlain(value) || (value.type !== 'person' && value.type !== 'fact')) refuse(name)
  return { type: value.type, id: ref(value.id, `${name}.id`) }
}

export const relationFactKeys = ['banns', 'marriage', 'religious', 'divorce', 'annulment', 'end'] as const

const relationFactRules: Readonly<Record<string, Rule>> = {
  date: opt(200),
  placeId: opt(200),
  placeName: opt(200),
  description: opt(2000),
}

export const relationFacts: Rule = (value, name) => {
  if (value === undefined) return undefined
  if (!isPlain(value)) refuse(name)
  const kept: Record<string, unknown> = {}
  for (const [key, fact] of Object.entries(value)) {
    if (!(relationFactKeys as readonly string[]).includes(key) || !isPlain(fact)) refuse(`${name}.${key}`)
    const checked = pick(fact, relationFactRules, `${name}.${key}.`)
    // A null date clears the fact's date.
    if (checked.date === null) checked.date = ''
    kept[key] = checked
  }
  return kept
}

function isDatePart(value: unknown): value is DatePart {
  if (!isPlain(value) || !Number.isInteger(value.year)) return false
  const within = (part: unknown, max: number) => part === undefined || (Number.isInteger(part) && (part as number) >= 1 && (part as number) <= max)
  return within(value.month, 12) && within(value.day, 31) && (value.day === undefined || value.month !== undefined)
}

/** A date value in the form the date columns can store. */
export const storableDate: Rule = (value, name) => {
  if (!isPlain(value) || typeof value.kind !== 'string') refuse(name)
  const { kind } = value
  const fits =
    kind === 'none' ||
    (kind === 'text' && typeof value.text === 'string') ||
    (isSingleDateKind(kind) && isDatePart(value.date)) ||
    (kind === 'between' && isDatePart(value.from) && isDatePart(value.to)) ||
    (kind === 'period' && (value.from !== undefined || value.to !== undefined) && [value.from, value.to].every((end) => end === undefined || isDatePart(end)))
  return fits ? value : refuse(name)
}

/** Only the members `rules` names, each checked; absent ones stay out. */
export function pick(source: Plain, rules: Readonly<Record<string, Rule>>, prefix = ''): Record<string, unknown> {
  const kept: Record<string, unknown> = {}
  for (const [member, rule] of Object.entries(rules)) {
    const value = rule(Object.hasOwn(source, member) ? source[member] : undefined, prefix + member)
    if (value !== undefined) kept[member] = value
  }
  return kept
}
