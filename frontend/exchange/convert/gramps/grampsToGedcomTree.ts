// A Gramps XML database export as a GEDCOM node tree, read by the ordinary import
// mapping like a GEDCOM 7 file. Handles become xrefs; events, places and
// citations are written where they are used; the rest travels as _GRAMPS_ lines.

import { documentFromNodesSteps, nodeSpec, placeTypeOfWord, type GedcomDocument, type NodeSpec } from '../../gedcom'
import type { ImportWarning } from '../../import'
import { ImportRefusal } from '../../importRefusal'
import { CountedWarnings } from '../countedWarnings'
import type { GrampsContext } from './grampsContext'
import { GrampsParts, isPrincipal, needsRoleLine, type GrampsWarning } from './grampsParts'
import { familyRecord, personRecord } from './grampsPeople'
import { mediaRecord, noteRecords, repositoryRecord, sourceRecord } from './grampsRecords'
import { childrenNamed, firstNamed, keepElement, parseGrampsXmlSteps, type XmlElement } from './grampsXml'
import { mapSteps, runSteps, type Steps } from '@/shell/lib/pacer'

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
    `${count} kind(eren) met een band waarvoor de stamboom geen soort heeft (bijv. gesponsord) zijn als biologisch ingelezen; het origineel blijft bewaard`,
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
  return runSteps(grampsToGedcomTreeSteps(text))
}

/** The conversion in steps: the page may take a turn while the XML is read and between records. */
export function* grampsToGedcomTreeSteps(text: string): Steps<ConvertedGramps> {
  const database = (yield* parseGrampsXmlSteps(text)).find((element) => element.name === 'database')
  if (!database) throw new ImportRefusal('notGramps', NOT_GRAMPS)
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

  // In this order: events, places and citations count as used where records write them.
  const context: GrampsContext = { parts, warnings, xrefs, tags, placedEvents }
  const individuals = yield* mapSteps(list('people'), (person) => personRecord(context, person))
  const families = yield* mapSteps(list('families'), (family) => familyRecord(context, family))
  const sources = yield* mapSteps(list('sources'), (source) => sourceRecord(context, source))
  const repositories = yield* mapSteps(list('repositories'), (repository) => repositoryRecord(context, repository))
  const media = yield* mapSteps(list('objects'), (object) => mediaRecord(context, object))
  const notes = noteRecords(context, list('notes'), list('citations'))

  const unusedEvents = list('events').filter((event) => !parts.usedEvents.has(event.attrs.handle ?? ''))
  const unusedCitations = list('citations').filter((citation) => !parts.usedCitations.has(citation.attrs.handle ?? ''))

  const reachable = new Set<string>()
  for (const handle of parts.usedPlaces) {
    for (let at: string | undefined = handle; at !== undefined && !reachable.has(at); at = firstNamed(parts.index.places.get(at), 'placeref')?.attrs.hlink) {
      reachable.add(at)
    }
  }
  const PLACE_CHILDREN = ['pname', 'ptitle', 'placeref', 'coord']
  const carriedPlaces = list('places').filter((place) => {
    const handle = place.attrs.handle ?? ''
    return (
      (place.attrs.type !== undefined && placeTypeOfWord(place.attrs.type) === undefined) ||
      place.children.some((child) => !PLACE_CHILDREN.includes(child.name)) ||
      childrenNamed(place, 'pname').length > 1 ||
      childrenNamed(place, 'placeref').length > 1 ||
      (firstNamed(place, 'coord') !== undefined && !parts.usedPlaces.has(handle)) ||
      !reachable.has(handle)
    )
  })
  // Written back as XML: the costly part of carrying them.
  const topLevel: NodeSpec[] = yield* mapSteps([...unusedEvents, ...unusedCitations, ...carriedPlaces], keepElement)

  for (const element of database.children) {
    if (!SECTIONS_READ.includes(element.name) && element.children.length > 0) topLevel.push(keepElement(element))
  }

  const header = section('header')
  const created = firstNamed(header, 'created')
  const researcher = firstNamed(header, 'researcher')
  const mediaPath = firstNamed(header, 'mediapath')?.text.trim() ?? ''
  const doc = yield* documentFromNodesSteps([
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
