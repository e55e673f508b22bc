// Pass 6: CHIL lines become one parent link per partner of the family.

import type { GedcomNode } from '../gedcom'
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

export function mapChildren(context: ImportContext, families: MappedFamily[]): void {
  // The parents each child is already linked to in this import.
  const linked = new Map<string, string[]>()
  for (const { record, relationship } of families) {
    const relationshipId = relationship.id as string
    let childOrder = 0
    for (const line of record.children) {
      if (line.tag !== 'CHIL' || line.done) continue
      context.consume(line)
      const xref = pointerId(line.value)
      const childId = xref === null ? undefined : context.personIds.get(xref)
      if (!childId) {
        if (xref !== VOID_POINTER) context.warn('missing-person', `Kind ${line.value} bestaat niet`, line.line)
        continue
      }
      const fatherCertainty = certainty(context, line, '_QUAYHUSB')
      const motherCertainty = certainty(context, line, '_QUAYWIFE')
      const link = (parentId: string | null, certaintyOfLink: number) => {
        if (parentId === null) return
        const parents = linked.get(childId)
        if (parents?.includes(parentId)) {
          context.warn('duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', line.line)
          return
        }
        if (parents) parents.push(parentId)
        else linked.set(childId, [parentId])
        context.rows.parent_child.push({
          id: context.newId(),
          child_id: childId,
          parent_id: parentId,
          type: 'biological',
          relationship_id: relationshipId,
          certainty: certaintyOfLink,
          child_order: childOrder,
        })
      }
      link(relationship.person1_id as string | null, fatherCertainty)
      link(relationship.person2_id as string | null, motherCertainty)
      context.storeRemainder(line, 'relationship', relationshipId)
      childOrder++
    }
    context.storeRemainder(record, 'relationship', relationshipId)
  }
}
