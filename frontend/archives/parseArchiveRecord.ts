// The full record from the show path, laid over the record as the search gave it.
import type { ArchiveRecord, ArchiveRecordPerson } from './archiveRecord'
import { ArchiveError } from './ArchiveError'
import { archiveJson, archiveText, asList, asObject, maxRecordPersons, parseArchiveDate, unexpectedAnswer, type JsonObject } from './archiveValues'

const referenceKeys = ['Collection', 'Book', 'Registry', 'RegistryNumber', 'Section', 'Folio', 'Page'] as const

/** "RegistryNumber" reads as "registry number". */
function keyWords(key: string): string {
  return key.replace(/([a-z])([A-Z])/g, '$1 $2').toLowerCase()
}

/** The deed number, book, folio and so on of the record's source, or null. */
export function archiveReference(source: unknown): string | null {
  const reference = asObject(asObject(source)?.SourceReference)
  if (!reference) return null
  const pieces: string[] = []
  const number = archiveText(reference.DocumentNumber)
  if (number !== null) pieces.push(`aktenummer ${number}`)
  for (const key of referenceKeys) {
    const value = archiveText(reference[key])
    if (value !== null) pieces.push(`${keyWords(key)} ${value}`)
  }
  return pieces.length ? pieces.join(', ') : null
}

function eventOf(answer: JsonObject): JsonObject | null {
  return asObject(answer.Event) ?? (Array.isArray(answer.Event) ? asObject(answer.Event[0]) : null)
}

/** Person key to relation type; a later relation for the same key wins. */
function relationRoles(relations: unknown): Map<string, string> {
  const roles = new Map<string, string>()
  for (const item of asList(relations)) {
    const relation = asObject(item)
    const key = relation && archiveText(relation.PersonKeyRef)
    const type = relation && archiveText(relation.RelationType)
    if (key && type) roles.set(key, type)
  }
  return roles
}

function recordPersons(people: unknown, roles: Map<string, string>): ArchiveRecordPerson[] {
  const persons: ArchiveRecordPerson[] = []
  for (const item of asList(people)) {
    const person = asObject(item)
    if (!person) continue
    const name = asObject(person.PersonName)
    const parts = name ? [name.PersonNameFirstName, name.PersonNamePrefixLastName, name.PersonNameLastName].map(archiveText) : []
    const full = parts.filter((part) => part !== null).join(' ')
    if (!full) continue
    const key = archiveText(person['@pid'])
    persons.push({
      name: full,
      role: (key !== null ? roles.get(key) : undefined) ?? null,
      age: archiveText(asObject(person.Age)?.PersonAgeLiteral),
      birthPlace: archiveText(asObject(person.BirthPlace)?.Place),
      profession: archiveText(person.Profession),
    })
    if (persons.length >= maxRecordPersons) break
  }
  return persons
}

export function parseArchiveRecord(text: string, found: ArchiveRecord): ArchiveRecord {
  const answer = asObject(archiveJson(text))
  if (!answer) throw unexpectedAnswer()
  const event = eventOf(answer)
  const persons = recordPersons(answer.Person, relationRoles(answer.RelationEP))
  if (persons.length === 0) throw new ArchiveError('bad_response', 'the record names no persons')
  const source = asObject(answer.Source)
  const eventDate = asObject(event?.EventDate)
  return {
    ...found,
    type: archiveText(event?.EventType) ?? found.type,
    sourceType: archiveText(source?.SourceType) ?? found.sourceType,
    date: (eventDate && parseArchiveDate(eventDate)) ?? found.date,
    place: archiveText(asObject(event?.EventPlace)?.Place) ?? found.place,
    persons,
    roles: persons.map((person) => person.role ?? ''),
    reference: archiveReference(answer.Source),
    full: true,
  }
}
