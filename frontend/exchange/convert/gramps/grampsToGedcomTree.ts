// A Gramps XML database export as a GEDCOM node tree, read by the ordinary import
// mapping like a GEDCOM 7 file. Handles become xrefs; events, places and
// citations are written where they are used; the rest travels as _GRAMPS_ lines.

import { documentFromNodes, nodeSpec, type GedcomDocument, type NodeChild, type NodeSpec } from '../../gedcom'
import type { ImportWarning } from '../../import'
import { CountedWarnings } from '../countedWarnings'
import { GrampsParts, isPrincipal, needsRoleLine, type GrampsWarning } from './grampsParts'
import { FAMILY_EVENT_TAGS, FAMILY_KINDS, lookup, MEDIA_FORMS, PERSON_ATTRIBUTE_TAGS, PERSON_EVENT_TAGS } from './grampsTables'
import { childrenNamed, firstNamed, keepElement, parseGrampsXml, unmappedParts, type XmlElement } from './grampsXml'

export const NOT_GRAMPS = 'Dit bestand lijkt geen Gramps-bestand te zijn (geen <database> gevonden)'

const ONBEKEND = '"onbekend"'
const WARNING_TEXTS = {
  'gramps-date': (count: number) => `${count} datum(s) uit Gramps zijn als tekst overgenomen; het origineel blijft bewaard`,
  'gramps-date-quality': (count: number) =>
    `${count} datum(s) uit Gramps met zowel een soort als een kwaliteit (bijv. "ongeveer" en "geschat") zijn zonder kwaliteit overgenomen; het origineel blijft bewaard`,
  'gramps-confidence': (count: number) => `${count} bron(nen) met zekerheid "zeer hoog" zijn als "hoog" (3) overgenomen`,
  'gramps-event-role': (count: number) =>
    `${count} rol(len) bij een gebeurtenis zonder hoofdpersoon of gezin zijn als onbekende gegevens bewaard`,
  'gramps-gender': (count: number) => `${count} persoon/personen met een ander geslacht zijn als ${ONBEKEND} ingelezen; het origineel blijft bewaard`,
  'gramps-family-type': (count: number) => `${count} gezin(nen) met een eigen relatiesoort zijn als ${ONBEKEND} ingelezen; het origineel blijft bewaard`,
  'gramps-child-relation': (count: number) =>
    `${count} kind(eren) met een andere band dan biologisch (bijv. adoptie) zijn als biologisch ingelezen; het origineel blijft bewaard`,
} satisfies Record<GrampsWarning, (count: number) => string>

export interface ConvertedGramps {
  doc: GedcomDocument
  warnings: ImportWarning[]
  version: string
  /** Where the file's relative media paths start, as Gramps recorded it. */
  mediaBase: string | null
}

const SECTIONS_READ = ['header', 'people', 'families', 'events', 'places', 'citations', 'sources', 'repositories', 'objects', 'notes']
const XREF_SECTIONS = ['people', 'families', 'sources', 'repositories', 'objects', 'notes']

function byHandle(section: XmlElement | undefined): Map<string, XmlElement> {
  return new Map((section?.children ?? []).map((element) => [element.attrs.handle ?? '', element]))
}

export function grampsToGedcomTree(text: string): ConvertedGramps {
  const database = parseGrampsXml(text).find((element) => element.name === 'database')
  if (!database) throw new Error(NOT_GRAMPS)
  const version = /\/xml\/([\d.]+)\//.exec(text)?.[1] ?? 'onbekend'
  const section = (name: string) => firstNamed(database, name)
  const list = (name: string) => section(name)?.children ?? []
  const warnings = new CountedWarnings(WARNING_TEXTS)
  const tags = byHandle(section('tags'))

  const xrefs = new Map<string, string>()
  const given = new Set<string>()
  for (const name of XREF_SECTIONS) {
    for (const element of list(name)) {
      const { id, handle = '' } = element.attrs
      const xref = id !== undefined && !given.has(id) ? id : handle
      given.add(xref)
      xrefs.set(handle, xref)
    }
  }
  const parts = new GrampsParts(
    { events: byHandle(section('events')), places: byHandle(section('places')), citations: byHandle(section('citations')), notes: byHandle(section('notes')) },
    xrefs,
    warnings,
  )
  const tagLines = (element: XmlElement) =>
    childrenNamed(element, 'tagref').map((reference) => {
      const tag = tags.get(reference.attrs.hlink)
      return nodeSpec('_GRAMPS_TAG', tag?.attrs.name ?? reference.attrs.hlink ?? '')
    })
  const attributeFact = (attribute: XmlElement, table: Readonly<Record<string, string>>) => {
    const type = attribute.attrs.type ?? ''
    const tag = lookup(table, type)
    return nodeSpec(tag ?? 'FACT', attribute.attrs.value ?? null, [
      !tag && nodeSpec('TYPE', type),
      ...parts.references(attribute),
      ...unmappedParts(attribute, ['citationref', 'noteref'], ['type', 'value']),
    ])
  }

  // Persons who take part in an event without being its principal.
  const placedEvents = new Set<string>()
  for (const person of list('people')) {
    const pointer = parts.pointer(person.attrs.handle)
    for (const eventref of childrenNamed(person, 'eventref')) {
      if (isPrincipal(eventref)) placedEvents.add(eventref.attrs.hlink)
      else if (needsRoleLine(eventref) && pointer !== undefined) parts.collectRole(pointer, eventref)
    }
  }
  for (const family of list('families')) for (const eventref of childrenNamed(family, 'eventref')) placedEvents.add(eventref.attrs.hlink)

  const individuals = list('people').map((person): NodeSpec => {
    const written = firstNamed(person, 'gender')?.text.trim().toUpperCase() ?? 'U'
    const gender = written === '' ? 'U' : written
    const known = gender === 'M' || gender === 'F' || gender === 'U'
    if (!known) warnings.count('gramps-gender')
    const names = childrenNamed(person, 'name')
    const ordered = [...names.filter((name) => name.attrs.alt !== '1'), ...names.filter((name) => name.attrs.alt === '1')]
    const attributes = childrenNamed(person, 'attribute')
    const nicknameAttribute =
      ordered.length > 0 && !firstNamed(ordered[0], 'nick')
        ? attributes.find((attribute) => (attribute.attrs.type ?? '').toLowerCase() === 'nickname')
        : undefined
    const events: NodeChild[] = childrenNamed(person, 'eventref').map((eventref) => {
      if (isPrincipal(eventref)) return parts.event(eventref, PERSON_EVENT_TAGS)
      if (placedEvents.has(eventref.attrs.hlink)) return null
      warnings.count('gramps-event-role')
      return keepElement(eventref)
    })
    const address = (element: XmlElement) => {
      const { date, carried } = parts.date(element)
      const field = (name: string, tag: string) => {
        const value = firstNamed(element, name)?.text.trim() ?? ''
        return value !== '' && nodeSpec(tag, value)
      }
      return nodeSpec('RESI', null, [
        date,
        nodeSpec('ADDR', firstNamed(element, 'street')?.text ?? '', [
          field('locality', 'ADR2'),
          field('city', 'CITY'),
          field('state', 'STAE'),
          field('country', 'CTRY'),
          field('postal', 'POST'),
          field('phone', 'PHON'),
          field('county', '_GRAMPS_COUNTY'),
        ]),
        carried,
        ...parts.references(element),
        ...unmappedParts(element, ['dateval', 'daterange', 'datespan', 'datestr', 'street', 'locality', 'city', 'state', 'country', 'postal', 'phone', 'county', 'citationref', 'noteref', 'objref']),
      ])
    }
    return {
      ...nodeSpec('INDI', null, [
        ...ordered.map((name, index) => parts.name(name, index === 0 ? nicknameAttribute?.attrs.value : undefined)),
        nodeSpec('SEX', gender === 'M' || gender === 'F' ? gender : 'U'),
        !known && nodeSpec('_GRAMPS_GENDER', gender),
        ...events,
        ...attributes.filter((attribute) => attribute !== nicknameAttribute).map((attribute) => attributeFact(attribute, PERSON_ATTRIBUTE_TAGS)),
        ...childrenNamed(person, 'address').map(address),
        ...childrenNamed(person, 'url').map((url) =>
          nodeSpec('WWW', url.attrs.href ?? '', [(url.attrs.description !== undefined || url.children.length > 0) && keepElement(url)]),
        ),
        ...childrenNamed(person, 'childof').map((link) => parts.pointer(link.attrs.hlink)).filter((p) => p !== undefined).map((p) => nodeSpec('FAMC', p)),
        ...childrenNamed(person, 'parentin').map((link) => parts.pointer(link.attrs.hlink)).filter((p) => p !== undefined).map((p) => nodeSpec('FAMS', p)),
        ...childrenNamed(person, 'personref').map((reference) => {
          const pointer = parts.pointer(reference.attrs.hlink)
          return pointer === undefined ? keepElement(reference) : nodeSpec('ASSO', pointer, [nodeSpec('RELA', reference.attrs.rel ?? ''), ...parts.references(reference)])
        }),
        ...tagLines(person),
        ...parts.references(person),
        parts.privacy(person),
        parts.change(person),
        ...unmappedParts(person, ['name', 'gender', 'eventref', 'attribute', 'address', 'url', 'childof', 'parentin', 'personref', 'tagref', 'citationref', 'noteref', 'objref']),
      ]),
      xref: xrefs.get(person.attrs.handle ?? ''),
    }
  })

  const families = list('families').map((family): NodeSpec => {
    const relation = firstNamed(family, 'rel')?.attrs.type ?? 'Unknown'
    const known = relation.toLowerCase() === 'unknown' || Object.hasOwn(FAMILY_KINDS, relation.toLowerCase())
    const kind = known && relation.toLowerCase() !== 'unknown' ? FAMILY_KINDS[relation.toLowerCase()] : 'unknown'
    if (!known) warnings.count('gramps-family-type')
    const events = childrenNamed(family, 'eventref').map((eventref) => parts.event(eventref, FAMILY_EVENT_TAGS))
    const withKind = events.map((event) =>
      event.tag === 'MARR' && kind !== null ? { ...event, children: [nodeSpec('TYPE', kind), ...event.children] } : event,
    )
    const hasMarriage = events.some((event) => event.tag === 'MARR')
    const marriage = hasMarriage ? null : kind === null ? nodeSpec('MARR', 'Y') : kind !== 'none' && nodeSpec('MARR', null, [nodeSpec('TYPE', kind)])
    const partner = (name: string, tag: string) => {
      const pointer = parts.pointer(firstNamed(family, name)?.attrs.hlink)
      return pointer !== undefined && nodeSpec(tag, pointer)
    }
    return {
      ...nodeSpec('FAM', null, [
        partner('father', 'HUSB'),
        partner('mother', 'WIFE'),
        ...withKind,
        marriage,
        !known && nodeSpec('_GRAMPS_REL', relation),
        ...childrenNamed(family, 'childref').map((reference) => {
          const other = [reference.attrs.frel, reference.attrs.mrel].some((link) => link !== undefined && link.toLowerCase() !== 'birth')
          if (other) warnings.count('gramps-child-relation')
          return nodeSpec('CHIL', parts.pointer(reference.attrs.hlink) ?? '', [(other || reference.children.length > 0) && keepElement(reference)])
        }),
        ...childrenNamed(family, 'attribute').map((attribute) => attributeFact(attribute, {})),
        ...tagLines(family),
        ...parts.references(family),
        parts.privacy(family),
        parts.change(family),
        ...unmappedParts(family, ['rel', 'father', 'mother', 'eventref', 'childref', 'attribute', 'tagref', 'citationref', 'noteref', 'objref']),
      ]),
      xref: xrefs.get(family.attrs.handle ?? ''),
    }
  })

  const trimmedField = (element: XmlElement, name: string, tag: string) => {
    const value = firstNamed(element, name)?.text.trim() ?? ''
    return value !== '' && nodeSpec(tag, value)
  }
  const sources = list('sources').map((source): NodeSpec => ({
    ...nodeSpec('SOUR', null, [
      trimmedField(source, 'stitle', 'TITL'),
      trimmedField(source, 'sauthor', 'AUTH'),
      trimmedField(source, 'spubinfo', 'PUBL'),
      trimmedField(source, 'sabbrev', 'ABBR'),
      ...childrenNamed(source, 'reporef').map((reference) =>
        nodeSpec('REPO', parts.pointer(reference.attrs.hlink) ?? '', [
          reference.attrs.callno !== undefined && nodeSpec('CALN', reference.attrs.callno),
          reference.attrs.medium !== undefined && nodeSpec('_GRAMPS_MEDIUM', reference.attrs.medium),
          ...parts.noteReferences(reference),
        ]),
      ),
      ...parts.noteReferences(source),
      ...parts.mediaReferences(source),
      ...unmappedParts(source, ['stitle', 'sauthor', 'spubinfo', 'sabbrev', 'reporef', 'noteref', 'objref']),
    ]),
    xref: xrefs.get(source.attrs.handle ?? ''),
  }))

  const repositories = list('repositories').map((repository): NodeSpec => ({
    ...nodeSpec('REPO', null, [
      nodeSpec('NAME', firstNamed(repository, 'rname')?.text.trim() ?? ''),
      ...parts.noteReferences(repository),
      ...unmappedParts(repository, ['rname', 'noteref']),
    ]),
    xref: xrefs.get(repository.attrs.handle ?? ''),
  }))

  const media = list('objects').map((object): NodeSpec => {
    const file = firstNamed(object, 'file')
    const mime = file?.attrs.mime
    const form = mime === undefined ? undefined : lookup(MEDIA_FORMS, mime)
    return {
      ...nodeSpec('OBJE', null, [
        nodeSpec('FILE', file?.attrs.src ?? '', [form && nodeSpec('FORM', form), file?.attrs.description !== undefined && nodeSpec('TITL', file.attrs.description)]),
        !form && mime !== undefined && nodeSpec('_GRAMPS_MIME', mime),
        ...parts.noteReferences(object),
        ...(file ? unmappedParts(file, [], ['src', 'mime', 'description']) : []),
        ...unmappedParts(object, ['file', 'noteref']),
      ]),
      xref: xrefs.get(object.attrs.handle ?? ''),
    }
  })

  const topLevel: NodeSpec[] = [
    ...list('events').filter((event) => !parts.usedEvents.has(event.attrs.handle ?? '')).map(keepElement),
    ...list('citations').filter((citation) => !parts.usedCitations.has(citation.attrs.handle ?? '')).map(keepElement),
  ]

  const reachable = new Set<string>()
  for (const handle of parts.usedPlaces) {
    for (let at: string | undefined = handle; at !== undefined && !reachable.has(at); at = firstNamed(parts.index.places.get(at), 'placeref')?.attrs.hlink) {
      reachable.add(at)
    }
  }
  const PLACE_CHILDREN = ['pname', 'ptitle', 'placeref', 'coord']
  for (const place of list('places')) {
    const handle = place.attrs.handle ?? ''
    const carried =
      place.attrs.type !== undefined ||
      place.children.some((child) => !PLACE_CHILDREN.includes(child.name)) ||
      childrenNamed(place, 'pname').length > 1 ||
      childrenNamed(place, 'placeref').length > 1 ||
      (firstNamed(place, 'coord') !== undefined && !parts.usedPlaces.has(handle)) ||
      !reachable.has(handle)
    if (carried) topLevel.push(keepElement(place))
  }

  // A note that only a citation points to lives on in that citation's text.
  const citationNotes = new Set(list('citations').flatMap((citation) => childrenNamed(citation, 'noteref').map((reference) => reference.attrs.hlink)))
  const notes = list('notes')
    .filter((note) => !citationNotes.has(note.attrs.handle ?? '') || parts.referencedNotes.has(note.attrs.handle ?? ''))
    .map((note): NodeSpec => {
      const type = note.attrs.type ?? ''
      return {
        ...nodeSpec('NOTE', firstNamed(note, 'text')?.text ?? '', [
          type !== '' && type !== 'General' && !type.endsWith(' Note') && nodeSpec('_GRAMPS_NOTETYPE', type),
          ...unmappedParts(note, ['text'], ['type']),
        ]),
        xref: xrefs.get(note.attrs.handle ?? ''),
      }
    })

  for (const element of database.children) {
    if (!SECTIONS_READ.includes(element.name) && element.children.length > 0) topLevel.push(keepElement(element))
  }

  const header = section('header')
  const created = firstNamed(header, 'created')
  const researcher = firstNamed(header, 'researcher')
  const mediaPath = firstNamed(header, 'mediapath')?.text.trim() ?? ''
  const doc = documentFromNodes([
    nodeSpec('HEAD', null, [
      nodeSpec('SOUR', 'Gramps', [nodeSpec('NAME', 'Gramps'), created?.attrs.version !== undefined && nodeSpec('VERS', created.attrs.version)]),
      nodeSpec('GEDC', null, [nodeSpec('VERS', '7.0')]),
    ]),
    researcher !== undefined &&
      researcher.children.length > 0 && {
        ...nodeSpec('SUBM', null, [nodeSpec('NAME', firstNamed(researcher, 'resname')?.text.trim() ?? ''), keepElement(researcher)]),
        xref: 'SUBM_GRAMPS',
      },
    ...individuals,
    ...families,
    ...sources,
    ...repositories,
    ...media,
    ...notes,
    ...topLevel,
    nodeSpec('TRLR'),
  ].filter((record): record is NodeSpec => typeof record === 'object' && record !== null))
  return { doc, warnings: warnings.list(), version, mediaBase: mediaPath === '' ? null : mediaPath }
}
