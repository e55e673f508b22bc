// GEDCOM X couples and parent-child relationships as FAM records: a couple is a
// family; children of parents who are no couple get a family made for them.

import { nodeSpec, toXref, type NodeSpec } from '../../gedcom'
import { pairKey, type GedcomxContext } from './gedcomxContext'
import { COUPLE_FACT_TAGS } from './gedcomxTables'
import { carried, objects, referenceId, text, typeName, type JsonObject } from './gedcomxValues'

interface ParentLink {
  parent: string
  relationship: JsonObject
}

export interface ConvertedRelationships {
  /** Couples first, then the families made for children. */
  families: NodeSpec[]
  /** Relationships of other types, carried whole. */
  others: NodeSpec[]
}

/** A child's parent links in groups: pairs of parents who are a couple, and single parents. */
function parentGroups({ couples, warnings }: GedcomxContext, links: ParentLink[]): ParentLink[][] {
  const remaining = [...links]
  const groups: ParentLink[][] = []
  while (remaining.length > 0) {
    const first = remaining.shift()!
    const partner = remaining.findIndex((link) => couples.has(pairKey(first.parent, link.parent)))
    groups.push(partner < 0 ? [first] : [first, remaining.splice(partner, 1)[0]])
  }
  if (links.length === 2 && groups.length === 2) return [links]
  if (links.length > 2 && groups.some((group) => group.length === 1)) warnings.count('gedcomx-parents')
  return groups
}

export function convertRelationships(context: GedcomxContext, relationships: JsonObject[], coupleEvents: Map<string, NodeSpec[]>): ConvertedRelationships {
  const { parts, warnings, genders, couples } = context
  const families = new Map<string, NodeSpec>()
  const others: NodeSpec[] = []
  const family = (xref: string, husband: string | undefined, wife: string | undefined, lines: NodeSpec[] = []) => {
    const made = {
      ...nodeSpec('FAM', null, [husband !== undefined && nodeSpec('HUSB', toXref(husband)), wife !== undefined && nodeSpec('WIFE', toXref(wife)), ...lines]),
      xref,
    }
    families.set(xref, made)
    return made
  }

  const childLinks = new Map<string, ParentLink[]>()
  for (const relationship of relationships) {
    const type = typeName(relationship.type)
    const id = text(relationship.id) ?? ''
    if (type === 'Couple') {
      family(id, referenceId(relationship.person1), referenceId(relationship.person2), [
        ...objects(relationship.facts).map((fact) => parts.fact(fact, COUPLE_FACT_TAGS)),
        ...(coupleEvents.get(id) ?? []),
        ...parts.references(relationship),
        ...carried(relationship, ['id', 'type', 'person1', 'person2', 'facts', 'sources', 'notes', 'media']),
      ])
    } else if (type === 'ParentChild') {
      const child = referenceId(relationship.person2)
      const parent = referenceId(relationship.person1)
      if (child === undefined || parent === undefined) continue
      childLinks.set(child, [...(childLinks.get(child) ?? []), { parent, relationship }])
    } else others.push(nodeSpec('_GEDCOMX_RELATIONSHIP', JSON.stringify(relationship)))
  }

  for (const [child, links] of childLinks) {
    for (const group of parentGroups(context, links)) {
      const [one, other] = group.map((link) => link.parent)
      let target: NodeSpec
      if (other !== undefined) {
        const xref = couples.get(pairKey(one, other)) ?? `F_${one}_${other}`
        target = families.get(xref) ?? family(xref, one, other)
      } else {
        const xref = `F_${one}`
        const female = genders.get(one) === 'Female'
        target = families.get(xref) ?? family(xref, female ? undefined : one, female ? one : undefined)
      }
      const carriedLinks: NodeSpec[] = []
      for (const { relationship } of group) {
        if (objects(relationship.facts).some((fact) => typeName(fact.type) !== 'BiologicalParent')) warnings.count('gedcomx-child-relation')
        if (carried(relationship, ['id', 'type', 'person1', 'person2']).length > 0) {
          carriedLinks.push(nodeSpec('_GEDCOMX_PARENTCHILD', JSON.stringify(relationship)))
        }
      }
      target.children.push(nodeSpec('CHIL', toXref(child), carriedLinks))
    }
  }
  return { families: [...families.values()], others }
}
