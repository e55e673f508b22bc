// Pass 6: CHIL lines become one parent link per partner of the family.

import { childLinkTypeOfWord, NO_NODE, type GedcomNode } from '../gedcom'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import type { MappedFamily } from './families'
import { firstChild, pointedRecord, readQuality, VOID_RECORD } from './nodeValues'

/** _QUAYHUSB or _QUAYWIFE under a CHIL line: the certainty of the link to that parent, 3 without. */
function certainty(context: ImportContext, line: GedcomNode, tag: string): number {
  const quality = firstChild(line, tag)
  if (!quality) return 3
  context.consume(quality)
  return readQuality(quality.value) ?? 3
}

/** _FREL or _MREL under a CHIL line: the type of the link to that parent; a word no type fits stays with the family. */
function linkType(context: ImportContext, line: GedcomNode, tag: string): string {
  const word = firstChild(line, tag)
  const type = word && childLinkTypeOfWord(word.value)
  if (!type) return 'biological'
  context.consume(word)
  return type
}

/**
 * The parents a child is already linked to in this import: the family that
 * linked it first, whose partners are those parents, and a list of parent ids
 * once a second family links it. Nearly every child has one family, and a
 * list per child would be held through the whole pass.
 */
type LinkedParents = ImportRow | string[]

function isLinked(parents: LinkedParents | undefined, parentId: string): boolean {
  if (parents === undefined) return false
  if (Array.isArray(parents)) return parents.includes(parentId)
  return parents.person1_id === parentId || parents.person2_id === parentId
}

function parentIds(parents: LinkedParents): string[] {
  if (Array.isArray(parents)) return parents
  return [parents.person1_id, parents.person2_id].filter((id) => typeof id === 'string')
}

/** Adds the link of a child to one parent, a partner of `relationship`, unless the child has it already; says whether it was added. */
function addParentLink(
  context: ImportContext,
  line: GedcomNode,
  linked: boolean,
  childId: string,
  parentId: string,
  relationship: ImportRow,
  link: { type: string; certainty: number },
  childOrder: number,
): boolean {
  if (linked) {
    context.warn('duplicate-parent-link', 'Een kind staat twee keer bij dezelfde ouder', line.line)
    return false
  }
  context.rows.add('parent_child', {
    id: context.newId(),
    child_id: childId,
    parent_id: parentId,
    type: link.type,
    relationship_id: relationship.id,
    certainty: link.certainty,
    child_order: childOrder,
  })
  return true
}

export function* mapChildren(context: ImportContext, families: MappedFamily[]): Steps<void> {
  // By the child's number among the persons: a list, where a map by id grows by copying.
  const linked = new Array<LinkedParents | undefined>(context.personIds.count)
  for (let i = 0; i < families.length; i++) {
    if (stepEnds(i)) yield
    const { record, relationship } = families[i]
    const relationshipId = relationship.id as string
    let childOrder = 0
    const { store } = record
    for (let index = store.firstChild(record.index); index !== NO_NODE; index = store.nextSibling(index)) {
      if (store.tagOf(index) !== 'CHIL' || store.isDone(index)) continue
      const line = store.node(index)
      context.consume(line)
      const child = pointedRecord(store, index, context.personIds)
      if (child < 0) {
        if (child !== VOID_RECORD) context.warn('missing-person', `Kind ${line.value} bestaat niet`, line.line, { pointer: line.value }, 'missing-child')
        continue
      }
      const childId = context.personIds.idAt(child)
      const fatherLink = { type: linkType(context, line, '_FREL'), certainty: certainty(context, line, '_QUAYHUSB') }
      const motherLink = { type: linkType(context, line, '_MREL'), certainty: certainty(context, line, '_QUAYWIFE') }
      const father = relationship.person1_id as string | null
      const mother = relationship.person2_id as string | null
      const before = linked[child]
      const fatherAdded = father !== null && addParentLink(context, line, isLinked(before, father), childId, father, relationship, fatherLink, childOrder)
      const motherAdded =
        mother !== null &&
        addParentLink(context, line, isLinked(before, mother) || (fatherAdded && mother === father), childId, mother, relationship, motherLink, childOrder)
      // The partners of this family stand for the parents of a child no family linked before.
      if (before === undefined) linked[child] = relationship
      else if (fatherAdded || motherAdded) {
        const parents = parentIds(before)
        if (fatherAdded) parents.push(father!)
        if (motherAdded) parents.push(mother!)
        linked[child] = parents
      }
      context.storeRemainder(line, 'relationship', relationshipId)
      childOrder++
    }
    context.storeRemainder(record, 'relationship', relationshipId)
  }
}
