// Pass 6: CHIL lines become one parent link per partner of the family.

import { NO_NODE, type GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import type { MappedFamily } from './families'
import { firstChild, nodePointerId, readQuality, VOID_POINTER } from './nodeValues'

/** _QUAYHUSB or _QUAYWIFE under a CHIL line: the certainty of the link to that parent, 3 without. */
function certainty(context: ImportContext, line: GedcomNode, tag: string): number {
  const quality = firstChild(line, tag)
  if (!quality) return 3
  context.consume(quality)
  return readQuality(quality.value) ?? 3
}

/**
 * The parents a child is already linked to in this import: one parent as a
 * plain id, more as a list; nearly every child has one or two, and a list per
 * child would be held through the whole pass.
 */
type LinkedParents = string | string[] | undefined

/**
 * Adds the link of a child to one parent unless the child has it already; gives
 * the child's parents with this one. A child's links to both partners are made
 * together, so the parents are looked up and noted once per child.
 */
function addParentLink(
  context: ImportContext,
  line: GedcomNode,
  parents: LinkedParents,
  childId: string,
  parentId: string,
  relationshipId: string,
  certainty: number,
  childOrder: number,
): LinkedParents {
  if (parents === parentId || (Array.isArray(parents) && parents.includes(parentId))) {
    context.warn('duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', line.line)
    return parents
  }
  context.rows.parent_child.push({
    id: context.newId(),
    child_id: childId,
    parent_id: parentId,
    type: 'biological',
    relationship_id: relationshipId,
    certainty,
    child_order: childOrder,
  })
  if (parents === undefined) return parentId
  if (typeof parents === 'string') return [parents, parentId]
  parents.push(parentId)
  return parents
}

export function mapChildren(context: ImportContext, families: MappedFamily[]): void {
  const linked = new Map<string, string | string[]>()
  for (let i = 0; i < families.length; i++) {
    const { record, relationship } = families[i]
    const relationshipId = relationship.id as string
    let childOrder = 0
    const { store } = record
    for (let index = store.firstChild(record.index); index !== NO_NODE; index = store.nextSiblings[index]) {
      if (store.tagOf(index) !== 'CHIL' || store.isDone(index)) continue
      const line = store.node(index)
      context.consume(line)
      const xref = nodePointerId(store, index)
      const childId = xref === null ? undefined : context.personIds.get(xref)
      if (!childId) {
        if (xref !== VOID_POINTER) context.warn('missing-person', `Kind ${line.value} bestaat niet`, line.line)
        continue
      }
      const fatherCertainty = certainty(context, line, '_QUAYHUSB')
      const motherCertainty = certainty(context, line, '_QUAYWIFE')
      const father = relationship.person1_id as string | null
      const mother = relationship.person2_id as string | null
      const before = linked.get(childId)
      let parents = before
      if (father !== null) parents = addParentLink(context, line, parents, childId, father, relationshipId, fatherCertainty, childOrder)
      if (mother !== null) parents = addParentLink(context, line, parents, childId, mother, relationshipId, motherCertainty, childOrder)
      if (parents !== before) linked.set(childId, parents!)
      context.storeRemainder(line, 'relationship', relationshipId)
      childOrder++
    }
    context.storeRemainder(record, 'relationship', relationshipId)
  }
}
