// Pass 6: CHIL lines become one parent link per partner of the family.

import { NO_NODE, type GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import type { MappedFamily } from './families'
import { firstChild, pointerId, readQuality, VOID_POINTER } from './nodeValues'

/** _QUAYHUSB or _QUAYWIFE under a CHIL line: the certainty of the link to that parent, 3 without. */
function certainty(context: ImportContext, line: GedcomNode, tag: string): number {
  const quality = firstChild(line, tag)
  if (!quality) return 3
  context.consume(quality)
  return readQuality(quality.value) ?? 3
}

interface ParentLink {
  childId: string
  parentId: string
  relationshipId: string
  certainty: number
  childOrder: number
}

/**
 * The parents each child is already linked to in this import: one parent as a
 * plain id, more as a list; nearly every child has one or two, and a list per
 * child is held through the whole pass.
 */
type LinkedParents = Map<string, string | string[]>

function addParentLink(context: ImportContext, linked: LinkedParents, line: GedcomNode, link: ParentLink): void {
  const parents = linked.get(link.childId)
  if (parents === link.parentId || (Array.isArray(parents) && parents.includes(link.parentId))) {
    context.warn('duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', line.line)
    return
  }
  if (parents === undefined) linked.set(link.childId, link.parentId)
  else if (typeof parents === 'string') linked.set(link.childId, [parents, link.parentId])
  else parents.push(link.parentId)
  context.rows.parent_child.push({
    id: context.newId(),
    child_id: link.childId,
    parent_id: link.parentId,
    type: 'biological',
    relationship_id: link.relationshipId,
    certainty: link.certainty,
    child_order: link.childOrder,
  })
}

export function mapChildren(context: ImportContext, families: MappedFamily[]): void {
  const linked: LinkedParents = new Map()
  for (let i = 0; i < families.length; i++) {
    const { record, relationship } = families[i]
    const relationshipId = relationship.id as string
    let childOrder = 0
    const { store } = record
    for (let index = store.firstChild(record.index); index !== NO_NODE; index = store.nextSiblings[index]) {
      if (store.tagOf(index) !== 'CHIL' || store.isDone(index)) continue
      const line = store.node(index)
      context.consume(line)
      const xref = pointerId(line.value)
      const childId = xref === null ? undefined : context.personIds.get(xref)
      if (!childId) {
        if (xref !== VOID_POINTER) context.warn('missing-person', `Kind ${line.value} bestaat niet`, line.line)
        continue
      }
      const fatherCertainty = certainty(context, line, '_QUAYHUSB')
      const motherCertainty = certainty(context, line, '_QUAYWIFE')
      const father = relationship.person1_id as string | null
      const mother = relationship.person2_id as string | null
      if (father !== null) addParentLink(context, linked, line, { childId, parentId: father, relationshipId, certainty: fatherCertainty, childOrder })
      if (mother !== null) addParentLink(context, linked, line, { childId, parentId: mother, relationshipId, certainty: motherCertainty, childOrder })
      context.storeRemainder(line, 'relationship', relationshipId)
      childOrder++
    }
    context.storeRemainder(record, 'relationship', relationshipId)
  }
}
