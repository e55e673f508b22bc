// Events and attributes of persons and families become fact rows.

import { DESCRIPTION_TAG, TYPE_KEPT_TAG, TYPE_REQUIRED_7, untypedFactWord, type GedcomNode } from '../gedcom'
import { addAttachments } from './attachments'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { firstChild, onlySaysItHappened, trimmedOrNull } from './nodeValues'
import { addParticipant, participantFromAssociation } from './participants'
import { placeFromText, placeOfLine } from './places'

// Maps, not objects: each look-up of a fact's tags asks for one of many different
// tags at one place, and an object asked that way is looked up the slow way.
const STORED_TYPE: ReadonlyMap<string, string> = new Map([
  ['FACT', 'EVEN'],
  ['MARL', 'MARB'],
])

/**
 * A new fact row with no data yet; `sortOrder` counts the owner's facts made before,
 * which its maker knows: a person's and a family's facts are made in one go.
 */
export function newFact(context: ImportContext, ownerType: string, ownerId: string, type: string, sortOrder: number): ImportRow {
  return {
    id: context.newId(),
    owner_type: ownerType,
    owner_id: ownerId,
    type,
    custom_type: null,
    date_kind: 'none',
    date1: null,
    date2: null,
    date_text: null,
    sort_date: null,
    time: null,
    place_id: null,
    address: null,
    postal_code: null,
    description: null,
    cause: null,
    age_text: null,
    certainty: 3,
    sort_order: sortOrder,
    created_at: context.now,
    updated_at: context.now,
  }
}

/**
 * GEDCOM 7 puts the time and a free phrase under the date: the time fills the
 * fact's time when the event has none of its own, the phrase its date text.
 */
function readDate(context: ImportContext, fact: ImportRow, date: GedcomNode): string | null {
  context.consume(date)
  const columns = context.dateOf(date.value)
  fact.date_kind = columns.date_kind
  fact.date1 = columns.date1
  fact.date2 = columns.date2
  fact.date_text = columns.date_text
  fact.sort_date = columns.sort_date
  const phrase = firstChild(date, 'PHRASE')
  const phraseText = trimmedOrNull(phrase?.value)
  if (phrase && phraseText !== null && fact.date_kind !== 'text') {
    context.consume(phrase)
    if (fact.date_kind === 'none') fact.date_kind = 'text'
    fact.date_text = phraseText
  }
  const time = firstChild(date, 'TIME')
  if (!time) return null
  context.consume(time)
  return trimmedOrNull(time.value)
}

function readAddress(context: ImportContext, fact: ImportRow, address: GedcomNode): void {
  context.consume(address)
  const lines = [address.value]
  for (const tag of ['ADR1', 'ADR2', 'ADR3']) {
    const line = firstChild(address, tag)
    if (!line) continue
    context.consume(line)
    lines.push(line.value)
  }
  fact.address = lines.filter((line) => line.trim() !== '').join('\n') || null
  const postalCode = firstChild(address, 'POST')
  if (postalCode && postalCode.value.trim() !== '') {
    context.consume(postalCode)
    fact.postal_code = postalCode.value.trim()
  }
  const city = firstChild(address, 'CITY')
  const parts = [city, firstChild(address, 'STAE'), firstChild(address, 'CTRY')]
  if (fact.place_id !== null || city) {
    for (const part of parts) if (part) context.consume(part)
  }
  if (city && fact.place_id === null) {
    const text = parts
      .map((part) => part?.value.trim() ?? '')
      .filter((part) => part !== '')
      .join(', ')
    fact.place_id = placeFromText(context, text)
  }
  context.storeRemainder(address, 'fact', fact.id as string)
}

const TEXT_COLUMNS: ReadonlyMap<string, string> = new Map([
  ['CAUS', 'cause'],
  ['TYPE', 'custom_type'],
  ['_ALDFAER_TIME', 'time'],
  ['TIME', 'time'],
])


/**
 * A fact's age. 7.0 writes an age in words as a PHRASE under an empty age, and the
 * export a bare number in years with the number as its PHRASE: then the phrase is
 * the age. A family's event keeps its age in _AGE in 7.0, which has a place for ages
 * under the partners only.
 */
function readAge(context: ImportContext, fact: ImportRow, age: GedcomNode): void {
  context.consume(age)
  const value = trimmedOrNull(age.value)
  const phrase = firstChild(age, 'PHRASE')
  const phraseText = trimmedOrNull(phrase?.value)
  if (phrase && phraseText !== null && (value === null || value === `${phraseText}y`)) {
    context.consume(phrase)
    fact.age_text = phraseText
  } else fact.age_text = value
}

/** The fact of an event or attribute line; `sortOrder` as for `newFact`. */
export function addFact(context: ImportContext, node: GedcomNode, ownerType: string, ownerId: string, sortOrder: number): ImportRow {
  context.consume(node)
  const fact = newFact(context, ownerType, ownerId, STORED_TYPE.get(node.tag) ?? node.tag, sortOrder)
  const id = fact.id as string
  const value = node.value.trim()
  if (!onlySaysItHappened(value)) fact.description = context.shared(node.value)
  context.owns(node, 'fact', id)

  let timeUnderDate: string | null = null
  let typeLine: GedcomNode | null = null
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.done) continue
    const column = TEXT_COLUMNS.get(child.tag)
    if (column) {
      context.consume(child)
      fact[column] = trimmedOrNull(child.value)
      if (child.tag === 'TYPE') typeLine = child
    } else if (child.tag === 'AGE' || child.tag === '_AGE') readAge(context, fact, child)
    else if (child.tag === DESCRIPTION_TAG && fact.description === null) {
      context.consume(child)
      fact.description = context.shared(child.value)
    } else if (child.tag === 'DATE') timeUnderDate = readDate(context, fact, child)
    else if (child.tag === 'PLAC') {
      context.consume(child)
      fact.place_id = placeOfLine(context, child)
      context.storeRemainder(child, 'fact', id)
    } else if (child.tag === 'ADDR') readAddress(context, fact, child)
    else if (child.tag === 'ASSO') participantFromAssociation(context, child, id)
    else if (child.tag === '_WITN' || child.tag === 'WITN') {
      context.consume(child)
      const participant = addParticipant(context, id, { node: child }, 'witness', null)
      // Lines under the witness, as the export writes them, stay with the participant.
      context.owns(child, 'fact_participant', participant.id as string)
    }
  }
  if (fact.time === null) fact.time = timeUnderDate
  // 7.0 gives every EVEN and IDNO a TYPE; the export writes the fact's own name for one the tree holds no type for,
  // and marks a real type that is that name.
  const type = fact.type as string
  if (context.typesRequired && TYPE_REQUIRED_7.has(type) && fact.custom_type === untypedFactWord(type)) {
    const kept = typeLine && firstChild(typeLine, TYPE_KEPT_TAG)
    if (kept) context.consume(kept)
    else fact.custom_type = null
  }

  addAttachments(context, 'fact', id, node)
  context.addFactRow(fact)
  context.storeRemainder(node, 'fact', id)
  return fact
}
