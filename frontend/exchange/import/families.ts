// The partners of every family and the partner order of every person from its FAMS
// lines; then FAM records become relationships with their type and family events.

import { NO_NODE, type GedcomNode, type NodeStore, type RecordList } from '../gedcom'
import { addCitation } from './citations'
import { addFact } from './facts'
import { stepEnds, type Steps } from '@/shell/lib/pacer'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { readChangeTime } from './individuals'
import { linkMedia } from './media'
import { addNote } from './notes'
import { firstChild, onlySaysItHappened, pointedRecord, readQuality, VOID_RECORD } from './nodeValues'

export const FAMILY_EVENT_TAGS: ReadonlySet<string> = new Set([
  'MARR', 'MARB', 'MARL', 'MARC', 'MARS', 'ENGA', 'DIV', 'DIVF', 'ANUL', 'EVEN', 'FACT', 'CENS', 'RESI',
])

/** Marriage kinds that say the couple was not married in the ordinary sense. */
const UNMARRIED_KINDS: ReadonlySet<string> = new Set(['none', 'partners', 'unknown'])

const TYPE_BY_KINDS: Readonly<Record<string, string>> = {
  '': 'relationship',
  none: 'relationship',
  partners: 'registered_partnership',
  unknown: 'unknown',
}

/**
 * The partners of the families by the families' numbers in `relationshipIds`: the
 * number in `personIds` of the first HUSB and WIFE line's person, -1 for none. A
 * large file has half a million families, and a row object with its ids held for
 * each through the passes after theirs took a hundred megabytes and more.
 */
export interface FamilyPartners {
  husbands: Int32Array
  wives: Int32Array
  /** The partner order of each family's relationship. */
  sortOrders: Int32Array
}

function partnerNumber(context: ImportContext, line: GedcomNode | undefined): number {
  if (!line) return -1
  const person = pointedRecord(line.store, line.index, context.personIds)
  return person >= 0 ? person : -1
}

/** The families' partners, without a word about pointers that reach no one: the families' own pass gives those. */
export function* familyPartners(context: ImportContext, records: RecordList): Steps<FamilyPartners> {
  const count = context.relationshipIds.count
  const partners: FamilyPartners = { husbands: new Int32Array(count), wives: new Int32Array(count), sortOrders: new Int32Array(count) }
  let family = 0
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const record = records.at(i)!
    if (record.tag !== 'FAM' || !record.hasXref) continue
    partners.husbands[family] = partnerNumber(context, firstChild(record, 'HUSB'))
    partners.wives[family] = partnerNumber(context, firstChild(record, 'WIFE'))
    family++
  }
  return partners
}

function partnerOf(context: ImportContext, line: GedcomNode | undefined): string | null {
  if (!line) return null
  const person = pointedRecord(line.store, line.index, context.personIds)
  if (person >= 0) return context.personIds.idAt(person)
  if (person !== VOID_RECORD) context.warn('missing-person', `Persoon ${line.value} bestaat niet`, line.line, { pointer: line.value })
  return null
}

function hasContent(event: GedcomNode): boolean {
  for (let child = event.firstChild; child; child = child.nextSibling) if (child.tag !== 'TYPE') return true
  return !onlySaysItHappened(event.value.trim())
}

/** Maps one family event; says whether it became a fact, the family's next one being number `sortOrder`. */
function mapFamilyEvent(context: ImportContext, event: GedcomNode, id: string, kinds: Set<string>, sortOrder: number): boolean {
  if (event.tag !== 'MARR') {
    addFact(context, event, 'relationship', id, sortOrder)
    return true
  }
  const type = firstChild(event, 'TYPE')
  const kind = type?.value.trim().toLowerCase() ?? ''
  const content = hasContent(event)
  if (UNMARRIED_KINDS.has(kind)) {
    kinds.add(kind)
    if (type) context.consume(type)
    if (content) addFact(context, event, 'relationship', id, sortOrder)
    else context.consume(event)
    return content
  }
  const religious = kind === 'religious'
  kinds.add(religious ? 'religious' : 'civil')
  if (type && (religious || kind === 'civil')) context.consume(type)
  if (content || religious) {
    const fact = addFact(context, event, 'relationship', id, sortOrder)
    if (religious) fact.custom_type = 'religious'
    return true
  }
  context.consume(event)
  context.owns(event, 'relationship', id)
  context.storeRemainder(event, 'relationship', id)
  return false
}

function mapFamily(context: ImportContext, family: GedcomNode, id: string, xref: string | null, sortOrder: number): void {
  context.consume(family)
  context.owns(family, 'relationship', id)
  const husband = firstChild(family, 'HUSB')
  const wife = firstChild(family, 'WIFE')
  const relationship: ImportRow = {
    id,
    type: 'marriage',
    person1_id: partnerOf(context, husband),
    person2_id: partnerOf(context, wife),
    certainty: 3,
    sort_order: sortOrder,
    gedcom_xref: xref,
    created_at: context.now,
    updated_at: context.now,
  }
  for (const partner of [husband, wife]) {
    if (!partner) continue
    context.consume(partner)
    const quality = firstChild(partner, '_QUAY')
    if (quality) {
      context.consume(quality)
      relationship.certainty = readQuality(quality.value) ?? relationship.certainty
    }
    context.storeRemainder(partner, 'relationship', id)
  }

  const kinds = new Set<string>()
  let facts = 0
  for (let child = family.firstChild; child; child = child.nextSibling) {
    if (child.done || child.tag === 'CHIL' || child.tag === 'NCHI') continue
    if (child.tag === 'NOTE' || child.tag === 'SNOTE') addNote(context, 'relationship', id, child)
    else if (child.tag === 'SOUR') addCitation(context, 'relationship', id, child)
    else if (child.tag === 'OBJE') linkMedia(context, 'relationship', id, child)
    else if (child.tag === 'CHAN') {
      context.consume(child)
      relationship.updated_at = readChangeTime(context, child) ?? relationship.updated_at
      context.storeRemainder(child, 'relationship', id)
    } else if (FAMILY_EVENT_TAGS.has(child.tag) && mapFamilyEvent(context, child, id, kinds, facts)) facts++
  }
  const onlyKind = kinds.size === 0 ? '' : kinds.size === 1 ? [...kinds][0] : 'several'
  relationship.type = TYPE_BY_KINDS[onlyKind] ?? 'marriage'
  context.rows.add('relationships', relationship)
}

/** The families in file order, which is the order of their numbers in `relationshipIds`. */
export function* mapFamilies(context: ImportContext, records: RecordList, xrefOf: (record: GedcomNode) => string | null, partners: FamilyPartners): Steps<void> {
  let number = 0
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const family = records.at(i)!
    if (family.tag !== 'FAM' || !family.hasXref) continue
    mapFamily(context, family, context.recordId(family), xrefOf(family), partners.sortOrders[number++])
  }
}

/**
 * A couple's order follows the FAMS lines of the husband, or of the wife without
 * one; made before the relationships, so that each is final when made. The persons
 * with an xref, in file order, are the nodes `individuals`: the order of their numbers
 * in `personIds`.
 */
export function* orderPartners(context: ImportContext, store: NodeStore, individuals: readonly number[], partners: FamilyPartners): Steps<void> {
  const { husbands, wives, sortOrders } = partners
  for (let person = 0; person < individuals.length; person++) {
    if (stepEnds(person)) yield
    let position = 0
    const index = individuals[person]
    for (let line = store.firstChild(index); line !== NO_NODE; line = store.nextSibling(line)) {
      if (store.tagOf(line) !== 'FAMS') continue
      const family = pointedRecord(store, line, context.relationshipIds)
      if (family >= 0 && (husbands[family] === person || (husbands[family] < 0 && wives[family] === person))) sortOrders[family] = position
      position++
    }
  }
}
