// CHIL lines become one parent link per partner of the family.

import { childLinkTypeOfWord, NO_NODE, type GedcomNode, type RecordList } from '../gedcom'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import type { ImportContext } from './importContext'
import type { FamilyPartners } from './families'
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
 * The parents each child is already linked to in this import, by the child's
 * number among the persons: the number of the family that linked it first, whose
 * partners are those parents, and a list of parents' numbers once a second family
 * links it. Nearly every child has one family, and a list per child would be held
 * through the whole pass.
 */
class LinkedParents {
  private readonly firstFamilies: Int32Array
  private readonly lists = new Map<number, number[]>()

  constructor(
    persons: number,
    private readonly partners: FamilyPartners,
  ) {
    this.firstFamilies = new Int32Array(persons).fill(-1)
  }

  isLinked(child: number, parent: number): boolean {
    const list = this.lists.get(child)
    if (list !== undefined) return list.includes(parent)
    const family = this.firstFamilies[child]
    return family >= 0 && (this.partners.husbands[family] === parent || this.partners.wives[family] === parent)
  }

  /** Notes that `family` linked the child, and which of its partners it added. */
  link(child: number, family: number, father: number, mother: number, fatherAdded: boolean, motherAdded: boolean): void {
    const first = this.firstFamilies[child]
    if (first < 0) {
      this.firstFamilies[child] = family
      return
    }
    if (!fatherAdded && !motherAdded) return
    let list = this.lists.get(child)
    if (list === undefined) {
      list = [this.partners.husbands[first], this.partners.wives[first]].filter((parent) => parent >= 0)
      this.lists.set(child, list)
    }
    if (fatherAdded) list.push(father)
    if (motherAdded) list.push(mother)
  }
}

/** Adds the link of a child to one parent, a partner of the family `relationshipId` names, unless the child has it already; says whether it was added. */
function addParentLink(
  context: ImportContext,
  line: GedcomNode,
  linked: boolean,
  childId: string,
  parentId: string,
  relationshipId: string,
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
    relationship_id: relationshipId,
    certainty: link.certainty,
    child_order: childOrder,
  })
  return true
}

/** The families are the FAM records with an xref, in the order of their numbers in `relationshipIds`. */
export function* mapChildren(context: ImportContext, records: RecordList, partners: FamilyPartners): Steps<void> {
  const { personIds } = context
  const linked = new LinkedParents(personIds.count, partners)
  let family = -1
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag !== 'FAM' || !record.hasXref) continue
    family++
    const relationshipId = context.recordId(record)
    const father = partners.husbands[family]
    const mother = partners.wives[family]
    const fatherId = father < 0 ? null : personIds.idAt(father)
    const motherId = mother < 0 ? null : personIds.idAt(mother)
    let childOrder = 0
    const { store } = record
    for (let index = store.firstChild(record.index); index !== NO_NODE; index = store.nextSibling(index)) {
      if (store.tagOf(index) !== 'CHIL' || store.isDone(index)) continue
      const line = store.node(index)
      context.consume(line)
      const child = pointedRecord(store, index, personIds)
      if (child < 0) {
        if (child !== VOID_RECORD) context.warn('missing-person', `Kind ${line.value} bestaat niet`, line.line, { pointer: line.value }, 'missing-child')
        continue
      }
      const childId = personIds.idAt(child)
      const fatherLink = { type: linkType(context, line, '_FREL'), certainty: certainty(context, line, '_QUAYHUSB') }
      const motherLink = { type: linkType(context, line, '_MREL'), certainty: certainty(context, line, '_QUAYWIFE') }
      const fatherAdded = fatherId !== null && addParentLink(context, line, linked.isLinked(child, father), childId, fatherId, relationshipId, fatherLink, childOrder)
      const motherAdded =
        motherId !== null &&
        addParentLink(context, line, linked.isLinked(child, mother) || (fatherAdded && mother === father), childId, motherId, relationshipId, motherLink, childOrder)
      // The partners of this family stand for the parents of a child no family linked before.
      linked.link(child, family, father, mother, fatherAdded, motherAdded)
      context.storeRemainder(line, 'relationship', relationshipId)
      childOrder++
    }
    context.storeRemainder(record, 'relationship', relationshipId)
  }
}
