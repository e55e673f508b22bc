// Under which of a person's relationships the family panel lists each of the person's
// child links. A link need not name the couple: a child linked to each parent on its
// own still stands under their relationship. Commands acting on a couple's children
// read them the same way, so they touch the children the panel shows there.
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'

export interface ChildLink {
  id: string
  child_id: string
  parent_id: string
  relationship_id: string | null
}

export interface Couple {
  id: string
  person1_id: string | null
  person2_id: string | null
}

export interface ChildHomes<L> {
  /** By relationship id. */
  assigned: Map<string, L[]>
  unassigned: L[]
}

/** The other person of the couple. */
export const partnerIn = (couple: Couple, personId: string): string | null => (couple.person1_id === personId ? couple.person2_id : couple.person1_id)

/** The parents of each child among the links. */
export function parentsByChild(links: readonly ChildLink[]): Map<string, Set<string>> {
  const parents = new Map<string, Set<string>>()
  for (const link of links) {
    const set = parents.get(link.child_id)
    if (set) set.add(link.parent_id)
    else parents.set(link.child_id, new Set([link.parent_id]))
  }
  return parents
}

/**
 * The person's child links by home: the relationship the link names when its partner is
 * among the child's parents (or the child has no other parent), else the first of the
 * person's relationships (in the given order) whose partner is. Order within a home is kept.
 */
export function childHomes<L extends ChildLink>(
  personId: string,
  relationships: readonly Couple[],
  childLinks: readonly L[],
  parentsOf: ReadonlyMap<string, ReadonlySet<string>>,
): ChildHomes<L> {
  const byId = new Map(relationships.map((relationship) => [relationship.id, relationship]))
  const assigned = new Map<string, L[]>()
  const unassigned: L[] = []
  for (const link of childLinks) {
    const parents = parentsOf.get(link.child_id) ?? new Set<string>()
    const hasOthers = [...parents].some((id) => id !== personId)
    const own = link.relationship_id === null ? undefined : byId.get(link.relationship_id)
    const withPartnerAsParent = (couple: Couple) => {
      const partner = partnerIn(couple, personId)
      return partner !== null && parents.has(partner)
    }
    let home: Couple | undefined
    if (own && (partnerIn(own, personId) === null || withPartnerAsParent(own))) home = own
    else if (!hasOthers) home = own
    else home = relationships.find(withPartnerAsParent)
    if (home) assigned.set(home.id, [...(assigned.get(home.id) ?? []), link])
    else unassigned.push(link)
  }
  return { assigned, unassigned }
}

/** The person's relationships in the order the panel lists them. */
export const personRelationshipsSql = 'SELECT * FROM relationships WHERE person1_id = ? OR person2_id = ? ORDER BY sort_order, created_at'

/**
 * The links, as stored, that either partner's family panel lists under the relationship:
 * a fixed number of reads per partner. Empty for a relationship that does not exist.
 */
export async function linksShownUnder(tx: Pick<CommandTx, 'query' | 'get'>, relationshipId: string): Promise<Row[]> {
  const couple = await tx.get('relationships', relationshipId)
  if (!couple) return []
  const partners = [...new Set([couple.person1_id, couple.person2_id])].filter((id): id is string => typeof id === 'string')
  const found: Row[] = []
  for (const partner of partners) {
    const relationships = await tx.query<Couple & Row>(personRelationshipsSql, [partner, partner])
    const links = await tx.query<ChildLink & Row>('SELECT * FROM parent_child WHERE child_id IN (SELECT child_id FROM parent_child WHERE parent_id = ?)', [
      partner,
    ])
    const own = links.filter((link) => link.parent_id === partner)
    found.push(...(childHomes(partner, relationships, own, parentsByChild(links)).assigned.get(relationshipId) ?? []))
  }
  return found
}
