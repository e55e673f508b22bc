// One person's close family as the family panel shows it: parents, each relationship
// with partner, events and children, children outside any relationship, and siblings.
// A fixed number of reads whatever the family's size.
import { compareGenDates, genDateFromColumns, type GenDate } from '@/records/dates'
import { personSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import { placePaths } from '@/records/places/queries'
import type { TreeDb } from '@/tree/TreeDb'
import { childHomes, parentsByChild, partnerIn, personRelationshipsSql } from '../childHomes'

export interface FamilyParent {
  parentChildId: string
  person: PersonSummary
  type: string
  certainty: number
  relationshipId: string | null
}

export interface FamilyFact {
  id: string
  type: string
  customType: string | null
  date: GenDate
  placeId: string | null
  placePath: string | null
  description: string | null
  institutionId: string | null
  certainty: number
}

export interface FamilyChild {
  parentChildId: string
  person: PersonSummary
  type: string
  order: number
}

export interface FamilyPartner {
  relationshipId: string
  relationshipType: string
  certainty: number
  partner: PersonSummary | null
  facts: FamilyFact[]
  marriage: FamilyFact | null
  children: FamilyChild[]
}

export interface FamilySibling {
  person: PersonSummary
  half: boolean
  deathCause: string | null
}

export interface FamilyView {
  personId: string
  parents: FamilyParent[]
  partners: FamilyPartner[]
  otherChildren: FamilyChild[]
  siblings: FamilySibling[]
}

/** The relationship events that can stand for the marriage. */
export const MARRIAGE_TAGS = ['MARR', 'MARB', 'ENGA'] as const

interface LinkRow {
  id: string
  child_id: string
  parent_id: string
  type: string
  relationship_id: string | null
  certainty: number
  child_order: number
  [column: string]: string | number | null
}

interface RelationshipRow {
  id: string
  type: string
  person1_id: string | null
  person2_id: string | null
  certainty: number
  [column: string]: string | number | null
}

interface EventRow {
  id: string
  owner_id: string
  type: string
  custom_type: string | null
  date_kind: string | null
  date1: string | null
  date2: string | null
  date_text: string | null
  place_id: string | null
  description: string | null
  institution_id: string | null
  certainty: number
  [column: string]: string | number | null
}

type Db = Pick<TreeDb, 'query'>

const eventColumns = 'id, owner_id, type, custom_type, date_kind, date1, date2, date_text, place_id, description, institution_id, certainty'

// The links of the person, of the person's children and of the person's siblings
// (other children of the person's parents): each branch reads through an index.
const familyLinksSql =
  'SELECT * FROM parent_child WHERE child_id = ?1 ' +
  'UNION SELECT * FROM parent_child WHERE parent_id = ?1 ' +
  'UNION SELECT * FROM parent_child WHERE child_id IN (SELECT child_id FROM parent_child WHERE parent_id = ?1) ' +
  'UNION SELECT * FROM parent_child WHERE child_id IN ' +
  '(SELECT sibling.child_id FROM parent_child own JOIN parent_child sibling ON sibling.parent_id = own.parent_id WHERE own.child_id = ?1)'

const siblingsSql = 'SELECT sibling.child_id FROM parent_child own JOIN parent_child sibling ON sibling.parent_id = own.parent_id WHERE own.child_id = ? AND sibling.child_id <> ?'

const byLinkOrder = (a: LinkRow, b: LinkRow) => Number(a.child_order) - Number(b.child_order) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)

/**
 * Any person id is accepted; one without rows gives empty lists. Everything but the
 * summaries and place paths is read at once, the id lists inside the statements.
 */
export async function getFamily(db: Db, personId: string): Promise<FamilyView> {
  const [links, relationships, events, deaths] = await Promise.all([
    db.query<LinkRow>(familyLinksSql, [personId]),
    db.query<RelationshipRow>(personRelationshipsSql, [personId, personId]),
    db.query<EventRow>(
      `SELECT ${eventColumns} FROM facts WHERE owner_type = 'relationship' AND owner_id IN ` +
        '(SELECT id FROM relationships WHERE person1_id = ? OR person2_id = ?) ORDER BY sort_order, created_at',
      [personId, personId],
    ),
    db.query<{ owner_id: string; cause: string }>(
      "SELECT owner_id, cause FROM facts WHERE owner_type = 'person' AND type = 'DEAT' AND cause IS NOT NULL AND cause <> '' " +
        `AND owner_id IN (${siblingsSql}) ORDER BY sort_order, created_at`,
      [personId, personId],
    ),
  ])
  const parentLinks = links.filter((link) => link.child_id === personId).sort(byLinkOrder)
  const childLinks = links.filter((link) => link.parent_id === personId).sort(byLinkOrder)
  const parentIds = [...new Set(parentLinks.map((link) => link.parent_id))]
  const ownParents = new Set(parentIds)
  const childIds = [...new Set(childLinks.map((link) => link.child_id))]
  const siblingIds = [...new Set(links.filter((link) => ownParents.has(link.parent_id) && link.child_id !== personId).map((link) => link.child_id))]
  const parentsOfLinked = parentsByChild(links)
  const partnerOf = (relationship: RelationshipRow) => partnerIn(relationship, personId)

  const partnerIds = relationships.map(partnerOf).filter((id): id is string => id !== null)
  const [summaries, paths] = await Promise.all([
    personSummaries(db, [...parentIds, ...partnerIds, ...childIds, ...siblingIds]),
    placePaths(db, [...new Set(events.map((event) => event.place_id).filter((id): id is string => id !== null))]),
  ])

  const factsOf = new Map<string, FamilyFact[]>()
  for (const event of events) {
    const fact: FamilyFact = {
      id: event.id,
      type: event.type,
      customType: event.custom_type,
      date: genDateFromColumns(event),
      placeId: event.place_id,
      placePath: event.place_id === null ? null : (paths.get(event.place_id) ?? null),
      description: event.description,
      institutionId: event.institution_id,
      certainty: Number(event.certainty),
    }
    const list = factsOf.get(event.owner_id)
    if (list) list.push(fact)
    else factsOf.set(event.owner_id, [fact])
  }

  const { assigned, unassigned } = childHomes(personId, relationships, childLinks, parentsOfLinked)
  const childrenOf = (links: readonly LinkRow[]): FamilyChild[] =>
    links
      .filter((link) => summaries.has(link.child_id))
      .map((link) => ({ parentChildId: link.id, person: summaries.get(link.child_id)!, type: link.type, order: Number(link.child_order) }))
      .sort((a, b) => a.order - b.order || compareGenDates(a.person.birth, b.person.birth))

  const partners: FamilyPartner[] = relationships.map((relationship) => {
    const facts = factsOf.get(relationship.id) ?? []
    const partner = partnerOf(relationship)
    return {
      relationshipId: relationship.id,
      relationshipType: relationship.type,
      certainty: Number(relationship.certainty),
      partner: partner === null ? null : (summaries.get(partner) ?? null),
      facts,
      marriage: facts.find((fact) => fact.type === 'MARR') ?? facts.find((fact) => fact.type === 'MARB' || fact.type === 'ENGA') ?? null,
      children: childrenOf(assigned.get(relationship.id) ?? []),
    }
  })
  const shown = new Set(partners.flatMap((partner) => partner.children.map((child) => child.person.id)))
  const otherChildren = childrenOf(unassigned.filter((link) => !shown.has(link.child_id)))

  const causeOf = new Map<string, string>()
  for (const death of deaths) if (!causeOf.has(death.owner_id)) causeOf.set(death.owner_id, death.cause)
  const siblings: FamilySibling[] = siblingIds
    .filter((id) => summaries.has(id))
    .map((id) => {
      const theirs = parentsOfLinked.get(id) ?? new Set<string>()
      const full = theirs.size === ownParents.size && [...theirs].every((parent) => ownParents.has(parent))
      return { person: summaries.get(id)!, half: !full, deathCause: causeOf.get(id) ?? null }
    })
    .sort((a, b) => compareGenDates(a.person.birth, b.person.birth) || (a.person.id < b.person.id ? -1 : a.person.id > b.person.id ? 1 : 0))

  const parents: FamilyParent[] = parentLinks
    .filter((link) => summaries.has(link.parent_id))
    .map((link) => ({
      parentChildId: link.id,
      person: summaries.get(link.parent_id)!,
      type: link.type,
      certainty: Number(link.certainty),
      relationshipId: link.relationship_id,
    }))

  return { personId, parents, partners, otherChildren, siblings }
}
