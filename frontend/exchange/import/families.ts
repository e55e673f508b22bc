// Pass 4: FAM records become relationships with their type and family events;
// pass 5: the partner order of every person from its FAMS lines.

import { NO_NODE, type GedcomNode } from '../gedcom'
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

export interface MappedFamily {
  record: GedcomNode
  relationship: ImportRow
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

function mapFamily(context: ImportContext, family: GedcomNode, id: string, xref: string | null): ImportRow {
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
    sort_order: 0,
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
  return relationship
}

/** The families in file order, which is the order of their numbers in `relationshipIds`. */
export function* mapFamilies(context: ImportContext, records: GedcomNode[], xrefOf: (record: GedcomNode) => string | null): Steps<MappedFamily[]> {
  const families: MappedFamily[] = []
  for (let i = 0; i < records.length; i++) {
    if (stepEnds(i)) yield
    const family = records[i]
    if (family.tag !== 'FAM' || !family.xref) continue
    const relationship = mapFamily(context, family, context.recordId(family), xrefOf(family))
    families.push({ record: family, relationship })
  }
  return families
}

/**
 * Pass 5: a couple's order follows the FAMS lines of the husband, or of the wife
 * without one. `families` are in the order of their numbers in `relationshipIds`.
 */
export function* orderPartners(context: ImportContext, individuals: GedcomNode[], families: MappedFamily[]): Steps<void> {
  for (let i = 0; i < individuals.length; i++) {
    if (stepEnds(i)) yield
    const person = individuals[i]
    const id = context.recordId(person)
    let position = 0
    const { store } = person
    for (let line = store.firstChild(person.index); line !== NO_NODE; line = store.nextSibling(line)) {
      if (store.tagOf(line) !== 'FAMS') continue
      const family = pointedRecord(store, line, context.relationshipIds)
      const relationship = family < 0 ? undefined : families[family].relationship
      if (relationship && (relationship.person1_id === id || (relationship.person1_id === null && relationship.person2_id === id))) {
        relationship.sort_order = position
      }
      position++
    }
  }
}
