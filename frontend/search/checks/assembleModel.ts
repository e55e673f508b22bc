// Turns the rows the checks read into the check model, and brings a model up to date
// for a set of persons whose rows were read again.
import {
  exceptionKey,
  noLinks,
  noRels,
  type CheckFact,
  type CheckLink,
  type CheckModel,
  type CheckPerson,
  type CheckRelationship,
  type VitalField,
} from './checkModel'
import type { CheckRows, ExceptionRow, FactRow, LinkRow, NameRow, ParticipantRow, PersonRow, RelRow } from './checkRows'
import { hasBound, intervalReader, type DateInterval } from './dateInterval'
import type { Pacer } from '@/shell/lib/pacer'
import { KeyOrderedMap } from './keyOrderedMap'

const VITAL_TAGS: Readonly<Record<VitalField, readonly string[]>> = {
  birth: ['BIRT'],
  baptism: ['CHR', 'BAPM'],
  death: ['DEAT'],
  burial: ['BURI', 'CREM'],
}
const VITAL_OF_TAG: ReadonlyMap<string, VitalField> = new Map(
  (Object.keys(VITAL_TAGS) as VitalField[]).flatMap((field) => VITAL_TAGS[field].map((tag) => [tag, field] as const)),
)

// Facts in the order of their owner's list: sort order, then creation, then id.
function factOrder(a: FactRow, b: FactRow): number {
  return a[8] - b[8] || (a[9] < b[9] ? -1 : a[9] > b[9] ? 1 : 0) || (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0)
}

// The name that counts: primary first, then sort order.
function nameBefore(a: NameRow, b: NameRow): boolean {
  return b[3] - a[3] < 0 || (a[3] === b[3] && (a[4] < b[4] || (a[4] === b[4] && a[5] < b[5])))
}

export const byId = (a: { id: string }, b: { id: string }) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)

export function relOrder(a: CheckRelationship & { sortOrder: number }, b: CheckRelationship & { sortOrder: number }): number {
  return a.sortOrder - b.sortOrder || byId(a, b)
}

export type OrderedRel = CheckRelationship & { sortOrder: number }

/** Sets a person's vitals from its facts: the first fact of each group whose date has a bound. */
export function setVitals(person: CheckPerson): void {
  person.birth = person.baptism = person.death = person.burial = undefined
  for (const fact of person.facts) {
    const field = VITAL_OF_TAG.get(fact.type)
    if (field && person[field] === undefined && hasBound(fact.date)) person[field] = fact.date
  }
}

function firstDated(facts: readonly CheckFact[], type: string) {
  return facts.find((fact) => fact.type === type && hasBound(fact.date))?.date
}

/** Ids asked after one at a time: a set, or for a whole large tree a key-ordered map. */
export type IdLookup = Pick<ReadonlySet<string>, 'has'>

/** What a fact takes from the rest of the tree: whether it is cited, and who takes part in it. */
export interface FactLinks {
  citedFacts: IdLookup
  participants: ReadonlyMap<string, readonly string[]>
}

const noParticipants: readonly string[] = Object.freeze([])

/** Adds the rows' participants under their facts; `pacer` gives the page turns over a whole tree's rows. */
export async function addParticipants(into: Map<string, string[]>, rows: readonly ParticipantRow[], pacer?: Pacer): Promise<void> {
  for (let i = 0; i < rows.length; i++) {
    push(into, rows[i][0], rows[i][1])
    if (pacer && (i & 4095) === 4095) await pacer.turn()
  }
}

export function factOf(id: string, type: string, custom: string | null, date: DateInterval, links: FactLinks): CheckFact {
  return { id, type, custom, date, hasCitation: links.citedFacts.has(id), participantIds: links.participants.get(id) ?? noParticipants }
}

/** The facts of persons and of relationships, each owner's in list order, by owner id. */
interface FactsByOwner {
  person: Map<string, CheckFact[]>
  relationship: Map<string, CheckFact[]>
}

async function checkFacts(rows: CheckRows, pacer?: Pacer): Promise<FactsByOwner> {
  const citedFacts = new Set<string>()
  for (const [type, id] of rows.cited) if (type === 'fact') citedFacts.add(id)
  const participants = new Map<string, string[]>()
  await addParticipants(participants, rows.participants, pacer)
  const links: FactLinks = { citedFacts, participants }
  const rowsByOwner = { person: new Map<string, FactRow[]>(), relationship: new Map<string, FactRow[]>() }
  for (let i = 0; i < rows.facts.length; i++) {
    const row = rows.facts[i]
    const owners = row[1] === 'person' ? rowsByOwner.person : row[1] === 'relationship' ? rowsByOwner.relationship : undefined
    if (owners) push(owners, row[2], row)
    if (pacer && (i & 4095) === 4095) await pacer.turn()
  }
  const intervalOf = intervalReader()
  const facts: FactsByOwner = { person: new Map(), relationship: new Map() }
  let done = 0
  for (const ownerType of ['person', 'relationship'] as const) {
    for (const [ownerId, list] of rowsByOwner[ownerType]) {
      if (list.length > 1) list.sort(factOrder)
      facts[ownerType].set(
        ownerId,
        list.map((row) => factOf(row[0], row[3], row[4], intervalOf(row[5], row[6], row[7]), links)),
      )
      if (pacer && (++done & 1023) === 0) await pacer.turn()
    }
  }
  return facts
}

/** A check person without its vitals; `setVitals` adds them once its facts are all in. */
export function personOf([id, sex, living, exclude]: PersonRow, given: string | null, surname: string | null, facts: CheckFact[], hasSource: boolean): CheckPerson {
  // Every person has every field, unknown vitals too: one shape keeps the rules' lookups quick.
  return {
    id,
    sex: sex || 'U',
    living: living ?? null,
    exclude: !!exclude,
    given,
    surname,
    facts,
    hasSource,
    parentLinks: noLinks,
    childLinks: noLinks,
    relationships: noRels,
    birth: undefined,
    baptism: undefined,
    death: undefined,
    burial: undefined,
  }
}

async function checkPersons(rows: CheckRows, facts: FactsByOwner, pacer?: Pacer): Promise<CheckPerson[]> {
  const cited = new Set<string>()
  for (const [type, id] of rows.cited) if (type === 'person') cited.add(id)
  const names = new Map<string, NameRow>()
  for (let i = 0; i < rows.names.length; i++) {
    const row = rows.names[i]
    const best = names.get(row[0])
    if (!best || nameBefore(row, best)) names.set(row[0], row)
    if (pacer && (i & 4095) === 4095) await pacer.turn()
  }
  const persons: CheckPerson[] = []
  for (const [id, sex, living, exclude] of rows.persons) {
    const name = names.get(id)
    const person = personOf([id, sex, living, exclude], name?.[1] ?? null, name?.[2] ?? null, facts.person.get(id) ?? [], cited.has(id))
    setVitals(person)
    persons.push(person)
    if (pacer && (persons.length & 1023) === 0) await pacer.turn()
  }
  return persons
}

export function relationshipOf([id, p1, p2, type, sortOrder]: RelRow, own: readonly CheckFact[]): OrderedRel {
  return { id, p1, p2, type, facts: own, sortOrder, marriage: firstDated(own, 'MARR'), divorce: firstDated(own, 'DIV') }
}

export function checkLink([id, childId, parentId, type, relId]: LinkRow): CheckLink {
  return { id, childId, parentId, type, relId }
}

// Most lists of a person hold one to a few entries: grown by a copy they are of the
// size they need, where a push leaves room for more than a dozen, and a large tree
// holds a million of them.
const COPY_UP_TO = 8

/** Adds the value to the list under the key. */
function push<V>(map: Map<string, V[]>, key: string, value: V): void {
  const list = map.get(key)
  if (!list) map.set(key, [value])
  else if (list.length < COPY_UP_TO) map.set(key, [...list, value])
  else list.push(value)
}

/** Where the model files one kind of list of an id's relatives: on the id's person, or without one in a map. */
interface RelativeLists<V> {
  get(m: CheckModel, id: string): readonly V[] | undefined
  /** `undefined` for none. */
  set(m: CheckModel, id: string, list: readonly V[] | undefined): void
  /** Adds the value to the id's list, copied while the list is short, as `push` does; gives the id's text as the model holds it. */
  add(m: CheckModel, id: string, value: V): string
}

/** The list with the value added: a copy while it is short, as `push` does. */
function withValue<V>(list: readonly V[] | undefined, value: V): readonly V[] {
  if (!list || list.length === 0) return [value]
  if (list.length < COPY_UP_TO) return [...list, value]
  ;(list as V[]).push(value)
  return list
}

function relativeLists<V>(field: 'parentLinks' | 'childLinks' | 'relationships', byId: 'parentsOf' | 'childrenOf' | 'relsOf', none: readonly V[]): RelativeLists<V> {
  const held = (person: CheckPerson) => person as unknown as Record<typeof field, readonly V[]>
  const map = (m: CheckModel) => m[byId] as unknown as Map<string, readonly V[]>
  return {
    get(m, id) {
      const person = m.persons.get(id)
      return person ? held(person)[field] : map(m).get(id)
    },
    set(m, id, list) {
      const person = m.persons.get(id)
      if (person) held(person)[field] = list ?? none
      else if (list) map(m).set(id, list)
      else map(m).delete(id)
    },
    add(m, id, value) {
      const person = m.persons.get(id)
      if (!person) {
        map(m).set(id, withValue(map(m).get(id), value))
        return id
      }
      held(person)[field] = withValue(held(person)[field], value)
      return person.id
    },
  }
}

const parentLinksOf = relativeLists<CheckLink>('parentLinks', 'parentsOf', noLinks)
const childLinksOf = relativeLists<CheckLink>('childLinks', 'childrenOf', noLinks)
const relationshipsOf = relativeLists<CheckRelationship>('relationships', 'relsOf', noRels)

// A link or relationship names its persons by the id texts their persons hold: a large
// tree's millions of ends are then no texts of their own.
export function addLink(m: CheckModel, link: CheckLink): void {
  link.childId = parentLinksOf.add(m, link.childId, link)
  link.parentId = childLinksOf.add(m, link.parentId, link)
}

export function addRel(m: CheckModel, rel: CheckRelationship): void {
  m.rels.set(rel.id, rel)
  if (rel.p1) rel.p1 = relationshipsOf.add(m, rel.p1, rel)
  if (rel.p2 && rel.p2 !== rel.p1) rel.p2 = relationshipsOf.add(m, rel.p2, rel)
  else if (rel.p2) rel.p2 = rel.p1
}

export function exceptionSet(rows: readonly ExceptionRow[]): Set<string> {
  return new Set(rows.map(([rule, type, id]) => exceptionKey(rule, type, id)))
}

/** A model with nothing in it yet, to be filled person by person. */
export function emptyModel(today: number, exceptions = new Set<string>()): CheckModel {
  return { persons: new KeyOrderedMap(), rels: new KeyOrderedMap(), parentsOf: new KeyOrderedMap(), childrenOf: new KeyOrderedMap(), relsOf: new KeyOrderedMap(), exceptions, today }
}

/** Persons in id order; links and relationships of each person in a fixed order. `pacer` gives the page turns while a large tree is assembled. */
export async function assembleModel(rows: CheckRows, today: number, pacer?: Pacer): Promise<CheckModel> {
  const facts = await checkFacts(rows, pacer)
  const m = emptyModel(today, exceptionSet(rows.exceptions))
  for (const person of (await checkPersons(rows, facts, pacer)).sort(byId)) m.persons.set(person.id, person)
  for (const link of rows.links.map(checkLink).sort(byId)) addLink(m, link)
  for (const rel of rows.rels.map((row) => relationshipOf(row, facts.relationship.get(row[0]) ?? [])).sort(relOrder)) addRel(m, rel)
  return m
}

function dropWhere<V>(m: CheckModel, lists: RelativeLists<V>, id: string, drop: (value: V) => boolean): void {
  const list = lists.get(m, id)
  if (!list || list.length === 0) return
  const kept = list.filter((value) => !drop(value))
  lists.set(m, id, kept.length > 0 ? kept : undefined)
}

function sortList<V>(list: readonly V[] | undefined, order: (a: V, b: V) => number): void {
  // The empty list is shared and frozen.
  if (list && list.length > 1) (list as V[]).sort(order)
}

/**
 * Replaces what the model holds of the persons with the rows read again for them: their
 * person rows (gone when absent), and every link and relationship in which one of them
 * takes part. `rows` holds exactly those persons, links and relationships.
 */
export async function patchModel(m: CheckModel, personIds: ReadonlySet<string>, rows: CheckRows): Promise<void> {
  const touchesSet = (id: string | null) => id !== null && personIds.has(id)
  for (const id of personIds) {
    for (const link of parentLinksOf.get(m, id) ?? []) dropWhere(m, childLinksOf, link.parentId, (other) => other.id === link.id)
    for (const link of childLinksOf.get(m, id) ?? []) dropWhere(m, parentLinksOf, link.childId, (other) => other.id === link.id)
    parentLinksOf.set(m, id, undefined)
    childLinksOf.set(m, id, undefined)
    for (const rel of relationshipsOf.get(m, id) ?? []) {
      m.rels.delete(rel.id)
      for (const partner of [rel.p1, rel.p2]) if (partner && !touchesSet(partner)) dropWhere(m, relationshipsOf, partner, (other) => other.id === rel.id)
    }
    relationshipsOf.set(m, id, undefined)
  }
  const facts = await checkFacts(rows)
  const persons = await checkPersons(rows, facts)
  const read = new Set(persons.map((person) => person.id))
  for (const id of personIds) if (!read.has(id)) m.persons.delete(id)
  for (const person of persons) m.persons.set(person.id, person)
  const touchedEnds = new Set<string>()
  for (const link of rows.links.map(checkLink)) {
    addLink(m, link)
    touchedEnds.add(link.childId).add(link.parentId)
  }
  for (const rel of rows.rels.map((row) => relationshipOf(row, facts.relationship.get(row[0]) ?? []))) {
    addRel(m, rel)
    for (const partner of [rel.p1, rel.p2]) if (partner) touchedEnds.add(partner)
  }
  for (const id of touchedEnds) {
    sortList(parentLinksOf.get(m, id), byId)
    sortList(childLinksOf.get(m, id), byId)
    sortList(relationshipsOf.get(m, id) as readonly OrderedRel[] | undefined, relOrder)
  }
}
