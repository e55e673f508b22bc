// Checks a parked intent strictly and keeps only the members its type names, so that
// what another client parked can never reach a command with anything unforeseen.
import { factTypeByTag } from '@/records/facts/factTypes'
import {
  certainty,
  flag,
  integer,
  IntentError,
  isPlain,
  matching,
  nameParts,
  oneOf,
  opt,
  optional,
  pick,
  ref,
  relationFacts,
  storableDate,
  target,
  text,
  uuid,
  type Plain,
  type Rule,
} from './intentRules'

export const intentTypes = [
  'person.add',
  'name.add',
  'name.update',
  'name.remove',
  'fact.add',
  'fact.update',
  'fact.remove',
  'person.update',
  'family.link',
  'family.unlink',
  'relationship.update',
  'source.add',
  'citation.update',
  'citation.remove',
  'note.add',
  'note.update',
  'note.remove',
  'media.add',
  'media.update',
  'todo.add',
  'todo.update',
  'todo.remove',
  'history.undo',
] as const

export type IntentType = (typeof intentTypes)[number]

/** A checked intent: its id, its type and the kept members. */
export type Intent = Plain & { readonly id: string; readonly type: IntentType }

const sex = oneOf('M', 'F', 'U')
const nameType = optional(oneOf('birth', 'aka', 'married', 'religious', 'other'))
const personRoles = ['father', 'mother', 'partner', 'son', 'daughter', 'child', 'brother', 'sister']
const childRoles = new Set(['son', 'daughter', 'child'])

const relation: Rule = (value, name) => {
  if (value === undefined || value === null) return value
  if (!isPlain(value)) throw new IntentError(name)
  const kept = pick(value, { role: oneOf(...personRoles), personId: ref, relationshipId: optional(ref), partnerId: optional(ref) }, `${name}.`)
  if ((kept.relationshipId !== undefined || kept.partnerId !== undefined) && !childRoles.has(kept.role as string)) throw new IntentError(name)
  return kept
}

const factTag: Rule = (value, name) => {
  const tag = matching(/^[A-Z_]{3,5}$/, 8)(value, name) as string
  if (factTypeByTag(tag)?.owner === 'relationship') throw new IntentError(name)
  return tag
}

/** A null date counts as absent. */
const factDate: Rule = (value, name) => (value === null ? undefined : opt(200)(value, name))

const factFields: Readonly<Record<string, Rule>> = {
  date: factDate,
  placeId: opt(200),
  placeName: opt(200),
  description: opt(2000),
  customType: opt(200),
  certainty,
}

const shownFact: Rule = (value, name) => {
  if (value === undefined || value === null) return value
  if (!isPlain(value)) throw new IntentError(name)
  return pick(value, { date: optional(storableDate), placeId: opt(200), description: opt(2000) }, `${name}.`)
}

const priority = optional(integer(0, 9))

interface TypeRules {
  members: Readonly<Record<string, Rule>>
  /** Checks across members; gives the name of the failure, or null. */
  refine?: (kept: Record<string, unknown>) => string | null
}

const anyOf =
  (name: string, ...members: string[]) =>
  (kept: Record<string, unknown>) =>
    members.some((member) => kept[member] !== undefined) ? null : name

const typeRules: Readonly<Record<IntentType, TypeRules>> = {
  'person.add': { members: { personId: uuid, name: nameParts, sex: optional(sex), relation } },
  'name.add': { members: { personId: ref, name: nameParts, nameType, certainty, makePrimary: flag } },
  'name.update': { members: { nameId: ref, patch: nameParts, shown: nameParts, nameType, certainty, makePrimary: flag } },
  'name.remove': { members: { nameId: ref } },
  'fact.add': { members: { personId: ref, factType: factTag, ...factFields } },
  'fact.update': { members: { factId: ref, ...factFields, shown: shownFact } },
  'fact.remove': { members: { factId: ref } },
  'person.update': {
    members: { personId: ref, sex: optional(sex), living: optional(oneOf(null, true, false)), stillborn: flag, privacy: optional(oneOf('auto', 'public', 'private')) },
    refine: anyOf('person.update', 'sex', 'living', 'stillborn', 'privacy'),
  },
  'family.link': {
    members: { role: oneOf('father', 'mother', 'partner', 'child'), personId: ref, otherId: ref, relationshipId: optional(ref), partnerId: optional(ref) },
    refine: (kept) => {
      if ((kept.relationshipId !== undefined || kept.partnerId !== undefined) && kept.role !== 'child') return 'relationshipId'
      return kept.otherId === kept.personId ? 'otherId' : null
    },
  },
  'family.unlink': {
    members: { kind: oneOf('parent', 'child', 'partner'), personId: ref, otherId: optional(ref), relationshipId: optional(ref) },
    refine: (kept) => {
      if (kept.kind === 'partner' ? kept.relationshipId === undefined : kept.otherId === undefined) return 'family.unlink'
      return kept.kind === 'parent' && kept.relationshipId !== undefined ? 'relationshipId' : null
    },
  },
  'relationship.update': {
    members: {
      relationshipId: ref,
      relType: optional(oneOf('marriage', 'registered_partnership', 'cohabitation', 'relationship', 'unknown')),
      certainty,
      facts: relationFacts,
    },
    refine: anyOf('relationship.update', 'relType', 'certainty', 'facts'),
  },
  'source.add': { members: { title: text(500, true), page: opt(200), target } },
  'citation.update': { members: { citationId: ref, page: opt(200), text: opt(20000) }, refine: anyOf('citation.update', 'page', 'text') },
  'citation.remove': { members: { citationId: ref } },
  'note.add': { members: { target, text: text(20000, true) } },
  'note.update': { members: { noteId: ref, text: text(20000, true), shown: optional(text(20000)) } },
  'note.remove': { members: { noteId: ref } },
  'media.add': {
    members: {
      fileName: matching(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\.[0-9a-z]{1,8}$/i, 64),
      hash: matching(/^[0-9a-f]{64}$/, 64),
      originalName: opt(300),
      mime: opt(100),
      title: opt(300),
      target,
    },
  },
  'media.update': {
    members: { linkId: ref, caption: opt(2000), title: opt(300), primary: optional(oneOf(true)) },
    refine: anyOf('media.update', 'caption', 'title', 'primary'),
  },
  'todo.add': { members: { personId: ref, text: text(2000, true), todoId: optional(uuid), priority } },
  'todo.update': {
    members: { todoId: ref, text: optional(text(2000, true)), done: flag, priority },
    refine: anyOf('todo.update', 'text', 'done', 'priority'),
  },
  'todo.remove': { members: { todoId: ref } },
  'history.undo': { members: { commandId: uuid } },
}

export function isIntentType(value: unknown): value is IntentType {
  return typeof value === 'string' && Object.hasOwn(typeRules, value)
}

export function validateIntent(value: unknown): Intent {
  if (!isPlain(value)) throw new IntentError('intent')
  const id = uuid(value.id, 'id') as string
  if (!isIntentType(value.type)) throw new IntentError('type')
  const rules = typeRules[value.type]
  const kept = pick(value, rules.members)
  const failure = rules.refine?.(kept) ?? null
  if (failure !== null) throw new IntentError(failure)
  return { ...kept, id, type: value.type }
}
