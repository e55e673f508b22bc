// Everything the research detectors read, loaded from the tree in one pass: one query
// per table, then indexes in memory, so a detector never asks the database per row.
import { displayName } from '@/records/names/nameForms'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface ResearchFact {
  id: string
  ownerType: string
  ownerId: string
  type: string
  year: number | null
  placeId: string | null
  ageText: string | null
}

export interface ResearchPerson {
  id: string
  sex: string
  name: string
  surname: string
  birthYear: number | null
  deathYear: number | null
  birthPlace: string | null
}

export interface ResearchRelationship {
  id: string
  p1: string | null
  p2: string | null
}

export interface ResearchParticipant {
  id: string
  factId: string
  personId: string | null
  nameText: string | null
  relationText: string | null
}

export interface ResearchModel {
  facts: Map<string, ResearchFact>
  factsByOwner: Map<string, ResearchFact[]>
  persons: Map<string, ResearchPerson>
  relationships: Map<string, ResearchRelationship>
  relationshipsOf: Map<string, ResearchRelationship[]>
  parentsOf: Map<string, string[]>
  childrenOf: Map<string, string[]>
  childrenOfRelationship: Map<string, string[]>
  participants: ResearchParticipant[]
  now: Date
}

export const birthTypes: readonly string[] = ['BIRT', 'CHR', 'BAPM']
export const deathTypes: readonly string[] = ['DEAT', 'BURI', 'CREM']

/** The leading three or four digits of a stored date, with an optional minus sign. */
export function yearOfDate(date: string | null): number | null {
  const match = date ? /^-?\d{3,4}/.exec(date) : null
  return match ? Number(match[0]) : null
}

/** Trimmed, blanks collapsed, lower case: how names are compared. */
export const normalizeName = (text: string | null | undefined): string => (text ?? '').trim().replace(/\s+/g, ' ').toLowerCase()

const blankToNull = (text: string | null): string | null => (text && text.trim() ? text : null)

function push<K, V>(map: Map<K, V[]>, key: K, value: V): void {
  const list = map.get(key)
  if (list) list.push(value)
  else map.set(key, [value])
}

/** Pushes once only; parent links may repeat a child through two parents. */
function pushOnce<K, V>(map: Map<K, V[]>, key: K, value: V): void {
  const list = map.get(key)
  if (!list) map.set(key, [value])
  else if (!list.includes(value)) list.push(value)
}

/** The first own fact of the first type (in order of preference) that has a year. */
function firstDated(facts: readonly ResearchFact[], types: readonly string[]): ResearchFact | undefined {
  for (const type of types) {
    const fact = facts.find((candidate) => candidate.type === type && candidate.year !== null)
    if (fact) return fact
  }
  return undefined
}

export interface ResearchRows {
  facts: { id: string; owner_type: string; owner_id: string; type: string; date1: string | null; place_id: string | null; age_text: string | null }[]
  persons: { id: string; sex: string | null }[]
  /** Per person the primary name first. */
  names: { person_id: string; given: string | null; prefix: string | null; surname: string | null; suffix: string | null }[]
  relationships: { id: string; person1_id: string | null; person2_id: string | null }[]
  /** In child order. */
  parentLinks: { child_id: string; parent_id: string; relationship_id: string | null }[]
  participants: { id: string; fact_id: string; person_id: string | null; name_text: string | null; relation_text: string | null }[]
}

/**
 * The rows of one table read packed, in the given order: the rank travels along, as a
 * packed read keeps no order of its own.
 */
async function packedInOrder<T extends readonly SqlValue[]>(db: Pick<TreeDb, 'query'>, columns: string, table: string, orderBy: string): Promise<T[]> {
  const rows = await queryPacked<[...T, number]>(db, `${columns}, ROW_NUMBER() OVER (ORDER BY ${orderBy})`, `FROM ${table}`)
  const rank = (row: readonly SqlValue[]) => Number(row[row.length - 1])
  return rows.sort((a, b) => rank(a) - rank(b)) as unknown as T[]
}

type Text = string | null

/** One packed read per table, so a large tree crosses the channel as six values. */
export async function loadResearchRows(db: Pick<TreeDb, 'query'>): Promise<ResearchRows> {
  const [facts, persons, names, relationships, parentLinks, participants] = await Promise.all([
    packedInOrder<[string, string, string, string, Text, Text, Text]>(db, 'id, owner_type, owner_id, type, date1, place_id, age_text', 'facts', 'sort_order, sort_date, id'),
    packedInOrder<[string, Text]>(db, 'id, sex', 'persons', 'id'),
    packedInOrder<[string, Text, Text, Text, Text]>(db, 'person_id, given, prefix, surname, suffix', 'names', 'person_id, is_primary DESC, sort_order, id'),
    packedInOrder<[string, Text, Text]>(db, 'id, person1_id, person2_id', 'relationships', 'sort_order, id'),
    packedInOrder<[string, string, Text]>(db, 'child_id, parent_id, relationship_id', 'parent_child', 'child_order, id'),
    packedInOrder<[string, string, Text, Text, Text]>(db, 'id, fact_id, person_id, name_text, relation_text', 'fact_participants', 'sort_order, id'),
  ])
  return {
    facts: facts.map(([id, owner_type, owner_id, type, date1, place_id, age_text]) => ({ id, owner_type, owner_id, type, date1, place_id, age_text })),
    persons: persons.map(([id, sex]) => ({ id, sex })),
    names: names.map(([person_id, given, prefix, surname, suffix]) => ({ person_id, given, prefix, surname, suffix })),
    relationships: relationships.map(([id, person1_id, person2_id]) => ({ id, person1_id, person2_id })),
    parentLinks: parentLinks.map(([child_id, parent_id, relationship_id]) => ({ child_id, parent_id, relationship_id })),
    participants: participants.map(([id, fact_id, person_id, name_text, relation_text]) => ({ id, fact_id, person_id, name_text, relation_text })),
  }
}

export async function buildResearchModel(db: Pick<TreeDb, 'query'>, now: Date = new Date()): Promise<ResearchModel> {
  return researchModelOf(await loadResearchRows(db), now)
}

/** Indexes the rows in memory. */
export function researchModelOf(rows: ResearchRows, now: Date): ResearchModel {
  const { facts: factRows, persons: personRows, names: nameRows, relationships: relationshipRows, parentLinks: linkRows, participants: participantRows } = rows
  const facts = new Map<string, ResearchFact>()
  const factsByOwner = new Map<string, ResearchFact[]>()
  for (const row of factRows) {
    const fact: ResearchFact = {
      id: row.id,
      ownerType: row.owner_type,
      ownerId: row.owner_id,
      type: row.type,
      year: yearOfDate(row.date1),
      placeId: row.place_id,
      ageText: row.age_text,
    }
    facts.set(fact.id, fact)
    push(factsByOwner, fact.ownerId, fact)
  }

  const primaryNames = new Map<string, ResearchRows['names'][number]>()
  for (const row of nameRows) if (!primaryNames.has(row.person_id)) primaryNames.set(row.person_id, row)

  const persons = new Map<string, ResearchPerson>()
  for (const row of personRows) {
    const own = (factsByOwner.get(row.id) ?? []).filter((fact) => fact.ownerType === 'person')
    const birth = firstDated(own, birthTypes)
    const death = firstDated(own, deathTypes)
    const name = primaryNames.get(row.id)
    persons.set(row.id, {
      id: row.id,
      sex: row.sex || 'U',
      name: name ? displayName(name) : '',
      surname: normalizeName(name?.surname),
      birthYear: birth?.year ?? null,
      deathYear: death?.year ?? null,
      birthPlace: birth?.placeId ?? null,
    })
  }

  const relationships = new Map<string, ResearchRelationship>()
  const relationshipsOf = new Map<string, ResearchRelationship[]>()
  for (const row of relationshipRows) {
    const relationship = { id: row.id, p1: row.person1_id, p2: row.person2_id }
    relationships.set(row.id, relationship)
    if (relationship.p1) push(relationshipsOf, relationship.p1, relationship)
    if (relationship.p2 && relationship.p2 !== relationship.p1) push(relationshipsOf, relationship.p2, relationship)
  }

  const parentsOf = new Map<string, string[]>()
  const childrenOf = new Map<string, string[]>()
  const childrenOfRelationship = new Map<string, string[]>()
  for (const row of linkRows) {
    pushOnce(parentsOf, row.child_id, row.parent_id)
    pushOnce(childrenOf, row.parent_id, row.child_id)
    if (row.relationship_id) pushOnce(childrenOfRelationship, row.relationship_id, row.child_id)
  }

  const participants = participantRows.map((row) => ({
    id: row.id,
    factId: row.fact_id,
    personId: row.person_id,
    nameText: blankToNull(row.name_text),
    relationText: blankToNull(row.relation_text),
  }))

  return { facts, factsByOwner, persons, relationships, relationshipsOf, parentsOf, childrenOf, childrenOfRelationship, participants, now }
}

/** The persons of a relationship that exist in the tree, in order. */
export function coupleOf(model: ResearchModel, relationship: ResearchRelationship): ResearchPerson[] {
  return [relationship.p1, relationship.p2].flatMap((id) => {
    const person = id ? model.persons.get(id) : undefined
    return person ? [person] : []
  })
}
