// Pass 3: INDI records become persons with their names, facts, religions, web
// links, research todos, notes, citations and media, in the Aldfaer dialect.

import { gedcomDateTimeToIso, type GedcomNode } from '../gedcom'
import { addCitation } from './citations'
import { addFact } from './facts'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { linkMedia } from './media'
import { addName } from './names'
import { addNote } from './notes'
import { firstChild, pointedRecord, VOID_RECORD } from './nodeValues'
import { addPersonReligion } from './religions'

export const PERSON_FACT_TAGS: ReadonlySet<string> = new Set([
  'BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM', 'BARM', 'BASM', 'BLES', 'CHRA', 'CONF', 'FCOM',
  'ORDN', 'ADOP', 'GRAD', 'EDUC', 'OCCU', 'RESI', 'EMIG', 'IMMI', 'NATU', 'CENS', 'PROB', 'WILL',
  'RETI', 'PROP', 'DSCR', 'TITL', 'NATI', 'EVEN', 'FACT', 'CAST', 'IDNO', 'NCHI', 'SSN', 'MILI',
])

const RESEARCH_TODOS: Readonly<Record<string, string>> = {
  _INQUBIRT: 'Uit te zoeken: geboortegegevens',
  _INQUDEAT: 'Uit te zoeken: overlijdensgegevens',
  _INQURELA: 'Uit te zoeken: relatie',
  _INQUCHIL: 'Uit te zoeken: kinderen',
}

/** Bookkeeping of Aldfaer, kept for the export but not shown as unknown data. */
const SILENT_TAGS: ReadonlySet<string> = new Set(['RIN', '_SORTCHILD', '_SORTPARTNER', '_NOPARTNER'])

const WEB_ADDRESS = /^https?:\/\//i

/** CHAN and _NEW: the first DATE with its first TIME, consumed. */
export function readChangeTime(context: ImportContext, node: GedcomNode): string | null {
  const date = firstChild(node, 'DATE')
  if (!date) return null
  context.consume(date)
  const time = firstChild(date, 'TIME')
  if (time) context.consume(time)
  return gedcomDateTimeToIso(date.value, time?.value)
}

function readCreation(context: ImportContext, person: ImportRow, node: GedcomNode): void {
  const date = firstChild(node, 'DATE')
  const time = date && firstChild(date, 'TIME')
  const created = date ? gedcomDateTimeToIso(date.value, time?.value) : null
  if (created !== null) person.created_at = created
  const type = firstChild(node, 'TYPE')
  if (type?.value.trim() === '1' && date && node.children.length === 2) context.consumeAll(node)
  else context.storeExtension(node, 'person', person.id as string, true)
}

function addWebLink(context: ImportContext, node: GedcomNode, personId: string): void {
  context.consume(node)
  const url = node.value.trim()
  if (!WEB_ADDRESS.test(url)) {
    context.storeExtension(node, 'person', personId)
    return
  }
  context.rows.add('links', {
    id: context.newId(),
    target_type: 'person',
    target_id: personId,
    url,
    sort_order: context.next('links', personId),
  })
}

/** Maps one individual; gives back its ASSO and _ASSO lines for pass 7. */
export function mapIndividual(context: ImportContext, record: GedcomNode, id: string, xref: string | null): GedcomNode[] {
  context.consume(record)
  const person: ImportRow = {
    id,
    sex: 'U',
    living: null,
    stillborn: 0,
    privacy: 'auto',
    exclude_from_checks: 0,
    gedcom_xref: xref,
    created_at: context.now,
    updated_at: context.now,
  }
  context.owns(record, 'person', id)
  let associations: GedcomNode[] | null = null
  let names = 0
  let facts = 0

  for (let child = record.firstChild; child; child = child.nextSibling) {
    if (child.done) continue
    const tag = child.tag
    if (tag === 'SEX') {
      context.consume(child)
      const sex = child.value.trim().toUpperCase()
      person.sex = sex === 'M' || sex === 'F' ? sex : 'U'
    } else if (tag === 'NAME') {
      addName(context, child, id, names === 0, names)
      names++
    } else if (tag === 'FAMC' || tag === 'FAMS') {
      context.consume(child)
      const family = pointedRecord(child.store, child.index, context.relationshipIds)
      if (family < 0 && family !== VOID_RECORD) context.missingFamilies.push(child.line)
      context.storeRemainder(child, 'person', id)
    } else if (tag === 'CHAN') {
      context.consume(child)
      person.updated_at = readChangeTime(context, child) ?? person.updated_at
      context.storeRemainder(child, 'person', id)
    } else if (tag === '_NEW') readCreation(context, person, child)
    else if (SILENT_TAGS.has(tag)) context.storeExtension(child, 'person', id, true)
    else if (tag === '_REFERENCE') {
      context.consume(child)
      context.referencePersonId = id
    } else if (tag === 'RELI') addPersonReligion(context, child, id)
    else if (tag === 'NOTE' || tag === 'SNOTE') addNote(context, 'person', id, child)
    else if (tag === 'SOUR') addCitation(context, 'person', id, child)
    else if (tag === 'OBJE') linkMedia(context, 'person', id, child)
    else if (tag === 'WWW' || tag === '_WWW') addWebLink(context, child, id)
    else if (tag === 'ASSO' || tag === '_ASSO') (associations ??= []).push(child)
    else if (Object.hasOwn(RESEARCH_TODOS, tag)) {
      context.rows.add('todos', {
        id: context.newId(),
        person_id: id,
        text: RESEARCH_TODOS[tag],
        done: 0,
        priority: 0,
        created_at: context.now,
      })
      context.storeExtension(child, 'person', id, true)
    } else if (PERSON_FACT_TAGS.has(tag)) addFact(context, child, 'person', id, facts++)
    else context.storeExtension(child, 'person', id)
  }
  context.rows.add('persons', person)
  return associations ?? NONE
}

const NONE: GedcomNode[] = []
