// What the checks know of a tree: persons with their vitals and facts, relationships,
// parent links and the exceptions, held in maps so rules look relatives up without queries.
import type { DateInterval } from './dateInterval'
import type { KeyOrderedMap } from './keyOrderedMap'

// A large tree holds millions of facts: a fact carries only what the rules read.
export interface CheckFact {
  id: string
  type: string
  custom: string | null
  date: DateInterval
  hasCitation: boolean
  participantIds: readonly string[]
}

export interface CheckPerson {
  id: string
  sex: string
  living: number | null
  exclude: boolean
  given: string | null
  surname: string | null
  /** A person of a whole-tree read makes these when asked: hold them no longer than its check. */
  readonly facts: readonly CheckFact[]
  hasSource: boolean
  // A person's links and relationships are held on the person: the rules reach them
  // without a look-up in a map of a million, which cost a fifth of a large run.
  /** Links to the person's parents, in link id order. */
  parentLinks: readonly CheckLink[]
  /** Links to the person's children, in link id order. */
  childLinks: readonly CheckLink[]
  /** Relationships the person takes part in, in their order. */
  relationships: readonly CheckRelationship[]
  birth?: DateInterval
  baptism?: DateInterval
  death?: DateInterval
  burial?: DateInterval
}

export type VitalField = 'birth' | 'baptism' | 'death' | 'burial'

export interface CheckRelationship {
  id: string
  p1: string | null
  p2: string | null
  type: string
  facts: readonly CheckFact[]
  marriage?: DateInterval
  divorce?: DateInterval
}

export interface CheckLink {
  id: string
  childId: string
  parentId: string
  /** "biological", "adoptive", "foster", "step", "recognized" or "unknown". */
  type: string
  relId: string | null
}

export interface CheckModel {
  /** In id order, as the findings are. */
  persons: KeyOrderedMap<CheckPerson>
  rels: Map<string, CheckRelationship>
  /** The links and relationships of ids the model holds no person for, by that id. */
  parentsOf: Map<string, CheckLink[]>
  childrenOf: Map<string, CheckLink[]>
  relsOf: Map<string, CheckRelationship[]>
  /** "rule|target type|target id" of every exception row. */
  exceptions: Set<string>
  today: number
}

export function exceptionKey(ruleId: string, targetType: string, targetId: string): string {
  return `${ruleId}|${targetType}|${targetId}`
}

export type FindingLevel = 'error' | 'warning' | 'info'
export type FindingTarget = 'person' | 'fact' | 'relationship'

export interface Finding {
  ruleId: string
  level: FindingLevel
  targetType: FindingTarget
  targetId: string
  personId: string
  field?: string
  params: Record<string, string | number>
  ignored?: boolean
}

/** A finding as a rule emits it; the runner adds the rule's id and level. */
export type EmittedFinding = Omit<Finding, 'ruleId' | 'level' | 'ignored' | 'personId'> & { personId: string | null | undefined }

export const noLinks: readonly CheckLink[] = Object.freeze([])
export const noRels: readonly CheckRelationship[] = Object.freeze([])
const noPersons: readonly CheckPerson[] = Object.freeze([])

// Seven rules in a row ask for the parents of the person under check, and most ask for
// its links or relationships: the runner holds that person while its rules run, so
// it is not looked up, and its parents are looked up once.
interface Held {
  m: CheckModel | null
  person: CheckPerson | null
  parents: readonly CheckPerson[] | null
}
const held: Held = { m: null, person: null, parents: null }

/** The person of the id: the one held, without a look-up, or the model's. */
function personOfId(m: CheckModel, id: string): CheckPerson | undefined {
  return held.m === m && held.person?.id === id ? held.person : m.persons.get(id)
}

export function parentLinks(m: CheckModel, id: string): readonly CheckLink[] {
  const person = personOfId(m, id)
  return person ? person.parentLinks : (m.parentsOf.get(id) ?? noLinks)
}

export function childLinks(m: CheckModel, id: string): readonly CheckLink[] {
  const person = personOfId(m, id)
  return person ? person.childLinks : (m.childrenOf.get(id) ?? noLinks)
}

export function relationshipsOf(m: CheckModel, id: string): readonly CheckRelationship[] {
  const person = personOfId(m, id)
  return person ? person.relationships : (m.relsOf.get(id) ?? noRels)
}

/** The name shown in messages: given name and surname, or "?". */
export function personName(person: CheckPerson | undefined): string {
  const parts = [person?.given, person?.surname].filter((part): part is string => !!part && part.trim() !== '')
  return parts.length > 0 ? parts.join(' ') : '?'
}

function lookUpBiologicalParents(m: CheckModel, id: string): readonly CheckPerson[] {
  const links = parentLinks(m, id)
  if (links.length === 0) return noPersons
  const parents: CheckPerson[] = []
  for (const link of links) {
    if (link.type !== 'biological' && link.type !== 'unknown') continue
    const parent = m.persons.get(link.parentId)
    if (parent) parents.push(parent)
  }
  return parents
}

/** Marks the person whose rules run now, until the next call; `null` lets go of the model. */
export function holdPerson(m: CheckModel | null, person: CheckPerson | null = null): void {
  held.m = m
  held.person = person
  held.parents = null
}

/** The parents by links "biological" or "unknown" that the model holds. */
export function biologicalParents(m: CheckModel, id: string): readonly CheckPerson[] {
  if (held.m !== m || held.person?.id !== id) return lookUpBiologicalParents(m, id)
  return (held.parents ??= lookUpBiologicalParents(m, id))
}

/** A finding on one of the person's facts, the fact's field with it; the fact's id is taken once, as each take makes a text. */
export function factFinding(person: CheckPerson, fact: CheckFact, params: Finding['params']): EmittedFinding {
  const id = fact.id
  return { targetType: 'fact', targetId: id, personId: person.id, field: `fact:${id}`, params }
}

/** A civil registration event: EVEN with "registration" in its custom type. */
export function isRegistration(fact: CheckFact): boolean {
  return fact.type === 'EVEN' && !!fact.custom && fact.custom.toLowerCase().includes('registration')
}
