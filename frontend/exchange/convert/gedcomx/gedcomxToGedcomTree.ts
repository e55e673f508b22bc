// A GEDCOM X document (JSON) as a GEDCOM node tree, read by the ordinary import
// mapping like a GEDCOM 7 file. What has no GEDCOM counterpart travels as
// _GEDCOMX_ lines holding its JSON.

import { documentFromNodesSteps, extensionTag, nodeSpec, type GedcomDocument, type NodeSpec } from '../../gedcom'
import type { ImportWarning } from '../../import'
import { ImportRefusal } from '../../importRefusal'
import { CountedWarnings } from '../countedWarnings'
import { pairKey, type GedcomxContext } from './gedcomxContext'
import { convertRelationships } from './gedcomxFamilies'
import { GedcomxParts, type GedcomxWarning } from './gedcomxParts'
import { personRecord, placeEvents } from './gedcomxPersons'
import { convertSources, descriptionUses } from './gedcomxSources'
import { carried, carriesSomething, isObject, objects, referenceId, text, typeName, type JsonObject } from './gedcomxValues'
import { mapSteps, runSteps, type Steps } from '@/shell/lib/pacer'

export const NOT_GEDCOMX = 'Dit bestand lijkt geen GEDCOM X-bestand te zijn (geen personen of relaties gevonden)'

const WARNING_TEXTS = {
  'gedcomx-date': (count: number) => `${count} datum(s) uit GEDCOM X zijn als tekst overgenomen`,
  'gedcomx-gender': (count: number) =>
    `${count} persoon/personen met een ander geslacht zijn als "onbekend" ingelezen; het origineel blijft bewaard`,
  'gedcomx-parents': (count: number) =>
    `${count} kind(eren) met meer dan twee ouders: ouders die geen paar vormen zijn als eenoudergezin ingelezen`,
  'gedcomx-child-relation': (count: number) =>
    `${count} ouder-kindrelatie(s) die niet biologisch zijn (bijv. adoptie) zijn als biologisch ingelezen; het origineel blijft bewaard`,
  'gedcomx-empty': (count: number) => `${count} record(s) zonder gegevens zijn overgeslagen`,
} satisfies Record<GedcomxWarning, (count: number) => string>

export interface ConvertedGedcomx {
  doc: GedcomDocument
  warnings: ImportWarning[]
}

export function isGedcomX(value: unknown): boolean {
  return isObject(value) && ['persons', 'relationships', 'sourceDescriptions'].some((key) => Array.isArray(value[key]))
}

/**
 * Places the PLAC lines do not carry fully: with more than their path and
 * coordinates, with several names, with coordinates but used by no fact, or
 * unreachable from the places facts use.
 */
function carriedPlaces(parts: GedcomxParts, places: Map<string, JsonObject>): NodeSpec[] {
  const reachable = new Set<string>()
  for (const id of parts.usedPlaces) {
    for (let at: string | undefined = id; at !== undefined && !reachable.has(at) && places.has(at); at = referenceId(places.get(at)!.jurisdiction)) {
      reachable.add(at)
    }
  }
  const carriedWhole: NodeSpec[] = []
  for (const [id, place] of places) {
    const hasCoordinates = place.latitude !== undefined || place.longitude !== undefined
    const needsCarrying =
      carried(place, ['id', 'names', 'latitude', 'longitude', 'jurisdiction']).length > 0 ||
      objects(place.names).length > 1 ||
      (hasCoordinates && !parts.usedPlaces.has(id)) ||
      !reachable.has(id)
    if (needsCarrying) carriedWhole.push(nodeSpec('_GEDCOMX_PLACE', JSON.stringify(place)))
  }
  return carriedWhole
}

/** The records of a list that hold anything; each empty one is counted, as nothing of it is kept. */
function recordsOf(document: JsonObject, key: string, warnings: CountedWarnings<GedcomxWarning>): JsonObject[] {
  const records: JsonObject[] = []
  for (const record of objects(document[key])) {
    if (carriesSomething(record)) records.push(record)
    else warnings.count('gedcomx-empty')
  }
  return records
}

export function gedcomxToGedcomTree(value: unknown): ConvertedGedcomx {
  return runSteps(gedcomxToGedcomTreeSteps(value))
}

/** The conversion in steps: the page may take a turn between persons. */
export function* gedcomxToGedcomTreeSteps(value: unknown): Steps<ConvertedGedcomx> {
  if (!isGedcomX(value)) throw new ImportRefusal('notGedcomx', NOT_GEDCOMX)
  const document = value as JsonObject
  const warnings = new CountedWarnings(WARNING_TEXTS)
  const persons = recordsOf(document, 'persons', warnings)
  const relationships = recordsOf(document, 'relationships', warnings)
  const agents = new Map(recordsOf(document, 'agents', warnings).map((agent) => [text(agent.id) ?? '', agent]))
  const places = new Map(recordsOf(document, 'places', warnings).map((place) => [text(place.id) ?? '', place]))
  const parts = new GedcomxParts(places, warnings)
  const couples = new Map<string, string>()
  for (const relationship of relationships) {
    if (typeName(relationship.type) !== 'Couple') continue
    const one = referenceId(relationship.person1)
    const other = referenceId(relationship.person2)
    if (one !== undefined && other !== undefined) couples.set(pairKey(one, other), text(relationship.id) ?? '')
  }
  const context: GedcomxContext = {
    parts,
    warnings,
    genders: new Map(persons.map((person) => [text(person.id) ?? '', isObject(person.gender) ? typeName(person.gender.type) : ''])),
    couples,
  }

  const events = placeEvents(context, recordsOf(document, 'events', warnings))
  const individuals = yield* mapSteps(persons, (person) => personRecord(context, person, events.byPerson.get(text(person.id) ?? '') ?? []))
  const { families, others } = convertRelationships(context, relationships, events.byCouple)
  const sources = convertSources(context, recordsOf(document, 'sourceDescriptions', warnings), agents, descriptionUses(persons, relationships))
  const otherProperties: NodeSpec[] = []
  const read = ['persons', 'relationships', 'sourceDescriptions', 'agents', 'places', 'events']
  for (const [key, property] of Object.entries(document)) {
    if (read.includes(key) || key === 'links' || key === 'display') continue
    otherProperties.push(nodeSpec(extensionTag('GEDCOMX', key), JSON.stringify(property)))
  }

  const doc = yield* documentFromNodesSteps([
    nodeSpec('HEAD', null, [nodeSpec('GEDC', null, [nodeSpec('VERS', '7.0')])]),
    ...individuals,
    ...families,
    ...sources.records,
    ...sources.repositories,
    ...events.unplaced,
    ...others,
    ...sources.otherAgents,
    ...carriedPlaces(parts, places),
    ...otherProperties,
    nodeSpec('TRLR'),
  ])
  return { doc, warnings: warnings.list() }
}
