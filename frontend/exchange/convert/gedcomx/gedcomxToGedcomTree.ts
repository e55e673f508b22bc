// A GEDCOM X document (JSON) as a GEDCOM node tree, read by the ordinary import
// mapping like a GEDCOM 7 file. What has no GEDCOM counterpart travels as
// _GEDCOMX_ lines holding its JSON.

import { documentFromNodes, extensionTag, nodeSpec, toXref, type GedcomDocument, type NodeSpec } from '../../gedcom'
import type { ImportWarning } from '../../import'
import { CountedWarnings } from '../countedWarnings'
import { GedcomxParts, type GedcomxWarning } from './gedcomxParts'
import { COUPLE_FACT_TAGS, EVENT_ROLES, PERSON_FACT_TAGS } from './gedcomxTables'
import { carried, isObject, objects, referenceId, text, typeName, type JsonObject } from './gedcomxValues'

export const NOT_GEDCOMX = 'Dit bestand lijkt geen GEDCOM X-bestand te zijn (geen personen of relaties gevonden)'

const WARNING_TEXTS = {
  'gedcomx-date': (count: number) => `${count} datum(s) uit GEDCOM X zijn als tekst overgenomen`,
  'gedcomx-gender': (count: number) =>
    `${count} persoon/personen met een ander geslacht zijn als "onbekend" ingelezen; het origineel blijft bewaard`,
  'gedcomx-parents': (count: number) =>
    `${count} kind(eren) met meer dan twee ouders: ouders die geen paar vormen zijn als eenoudergezin ingelezen`,
  'gedcomx-child-relation': (count: number) =>
    `${count} ouder-kindrelatie(s) die niet biologisch zijn (bijv. adoptie) zijn als biologisch ingelezen; het origineel blijft bewaard`,
} satisfies Record<GedcomxWarning, (count: number) => string>

export interface ConvertedGedcomx {
  doc: GedcomDocument
  warnings: ImportWarning[]
}

export function isGedcomX(value: unknown): boolean {
  return isObject(value) && ['persons', 'relationships', 'sourceDescriptions'].some((key) => Array.isArray(value[key]))
}

const pairKey = (one: string, other: string) => (one < other ? `${one}\u0000${other}` : `${other}\u0000${one}`)
const MEDIA_TYPE = /^(image|video|audio)\//
const WEB_ADDRESS = /^https?:/

function filePath(about: string): string {
  if (WEB_ADDRESS.test(about)) return about
  const path = about.replace(/^file:(\/\/)?/, '')
  try {
    return decodeURIComponent(path)
  } catch {
    return path
  }
}

/** Ids of descriptions referenced as media and as sources by persons, relationships, their facts and names. */
function descriptionUses(persons: JsonObject[], relationships: JsonObject[]) {
  const media = new Set<string>()
  const sources = new Set<string>()
  const note = (owner: JsonObject) => {
    for (const reference of objects(owner.media)) media.add(text(reference.descriptionId) ?? referenceId(reference.description) ?? '')
    for (const reference of objects(owner.sources)) sources.add(text(reference.descriptionId) ?? referenceId(reference.description) ?? '')
  }
  for (const owner of [...persons, ...relationships]) {
    note(owner)
    for (const part of [...objects(owner.facts), ...objects(owner.names)]) note(part)
  }
  return { media, sources }
}

export function gedcomxToGedcomTree(value: unknown): ConvertedGedcomx {
  if (!isGedcomX(value)) throw new Error(NOT_GEDCOMX)
  const document = value as JsonObject
  const warnings = new CountedWarnings(WARNING_TEXTS)
  const persons = objects(document.persons)
  const relationships = objects(document.relationships)
  const descriptions = objects(document.sourceDescriptions)
  const agents = new Map(objects(document.agents).map((agent) => [text(agent.id) ?? '', agent]))
  const places = new Map(objects(document.places).map((place) => [text(place.id) ?? '', place]))
  const genders = new Map(persons.map((person) => [text(person.id) ?? '', isObject(person.gender) ? typeName(person.gender.type) : '']))
  const parts = new GedcomxParts(places, warnings)
  const uses = descriptionUses(persons, relationships)
  const topLevel = { events: [] as NodeSpec[], relationships: [] as NodeSpec[], agents: [] as NodeSpec[], places: [] as NodeSpec[], other: [] as NodeSpec[] }

  const couples = new Map<string, string>()
  for (const relationship of relationships) {
    if (typeName(relationship.type) !== 'Couple') continue
    const one = referenceId(relationship.person1)
    const other = referenceId(relationship.person2)
    if (one !== undefined && other !== undefined) couples.set(pairKey(one, other), text(relationship.id) ?? '')
  }

  // Events: principals get the event as a fact, the others take part in it.
  const personEvents = new Map<string, NodeSpec[]>()
  const coupleEvents = new Map<string, NodeSpec[]>()
  const add = (map: Map<string, NodeSpec[]>, key: string, node: NodeSpec) => map.set(key, [...(map.get(key) ?? []), node])
  for (const event of objects(document.events)) {
    const principals: string[] = []
    const roleLines: NodeSpec[] = []
    for (const role of objects(event.roles)) {
      const personId = referenceId(role.person)
      if (personId === undefined || !genders.has(personId)) continue
      const type = typeName(role.type)
      if (type === '' || type === 'Principal') {
        principals.push(personId)
        continue
      }
      const gedcomRole = Object.hasOwn(EVENT_ROLES, type) ? EVENT_ROLES[type] : undefined
      roleLines.push(
        nodeSpec('ASSO', toXref(personId), [
          nodeSpec('ROLE', gedcomRole ?? 'OTHER', [!gedcomRole && nodeSpec('PHRASE', type || 'Deelnemer')]),
          ...carried(role, ['person', 'type']),
        ]),
      )
    }
    const couple = principals.length === 2 ? couples.get(pairKey(principals[0], principals[1])) : undefined
    if (couple !== undefined && Object.hasOwn(COUPLE_FACT_TAGS, typeName(event.type))) {
      add(coupleEvents, couple, parts.fact(event, COUPLE_FACT_TAGS, roleLines, ['roles']))
    } else if (principals.length > 0) {
      for (const principal of principals) add(personEvents, principal, parts.fact(event, PERSON_FACT_TAGS, roleLines, ['roles']))
    } else topLevel.events.push(nodeSpec('_GEDCOMX_EVENT', JSON.stringify(event)))
  }

  const individuals = persons.map((person) => {
    const id = text(person.id) ?? ''
    const gender = genders.get(id) ?? ''
    const sex = gender === 'Male' ? 'M' : gender === 'Female' ? 'F' : 'U'
    const otherGender = sex === 'U' && gender !== '' && gender !== 'Unknown'
    if (otherGender) warnings.count('gedcomx-gender')
    const names = objects(person.names)
    const ordered = [...names.filter((name) => name.preferred === true), ...names.filter((name) => name.preferred !== true)]
    return {
      ...nodeSpec('INDI', null, [
        ...ordered.map((name) => parts.name(name)),
        nodeSpec('SEX', sex),
        otherGender && nodeSpec('_GEDCOMX_GENDER', gender),
        ...objects(person.facts).map((fact) => parts.fact(fact, PERSON_FACT_TAGS)),
        ...(personEvents.get(id) ?? []),
        ...parts.references(person),
        person.private === true && nodeSpec('RESN', 'privacy'),
        ...(isObject(person.gender) ? carried(person.gender, ['type']) : []),
        ...carried(person, ['id', 'gender', 'names', 'facts', 'sources', 'notes', 'media', 'private']),
      ]),
      xref: id,
    }
  })

  const families = new Map<string, NodeSpec>()
  const family = (xref: string, husband: string | undefined, wife: string | undefined, lines: NodeSpec[] = []) => {
    const made = {
      ...nodeSpec('FAM', null, [husband !== undefined && nodeSpec('HUSB', toXref(husband)), wife !== undefined && nodeSpec('WIFE', toXref(wife)), ...lines]),
      xref,
    }
    families.set(xref, made)
    return made
  }
  const childLinks = new Map<string, { parent: string; relationship: JsonObject }[]>()
  for (const relationship of relationships) {
    const type = typeName(relationship.type)
    const id = text(relationship.id) ?? ''
    if (type === 'Couple') {
      family(id, referenceId(relationship.person1), referenceId(relationship.person2), [
        ...objects(relationship.facts).map((fact) => parts.fact(fact, COUPLE_FACT_TAGS)),
        ...(coupleEvents.get(id) ?? []),
        ...parts.references(relationship),
        ...carried(relationship, ['id', 'type', 'person1', 'person2', 'facts', 'sources', 'notes', 'media']),
      ])
    } else if (type === 'ParentChild') {
      const child = referenceId(relationship.person2)
      const parent = referenceId(relationship.person1)
      if (child === undefined || parent === undefined) continue
      childLinks.set(child, [...(childLinks.get(child) ?? []), { parent, relationship }])
    } else topLevel.relationships.push(nodeSpec('_GEDCOMX_RELATIONSHIP', JSON.stringify(relationship)))
  }

  for (const [child, links] of childLinks) {
    const remaining = [...links]
    const groups: (typeof links)[] = []
    while (remaining.length > 0) {
      const first = remaining.shift()!
      const partner = remaining.findIndex((link) => couples.has(pairKey(first.parent, link.parent)))
      groups.push(partner < 0 ? [first] : [first, remaining.splice(partner, 1)[0]])
    }
    if (links.length === 2 && groups.length === 2) groups.splice(0, 2, links)
    else if (links.length > 2 && groups.some((group) => group.length === 1)) warnings.count('gedcomx-parents')

    for (const group of groups) {
      const [one, other] = group.map((link) => link.parent)
      let target: NodeSpec
      if (other !== undefined) {
        const coupleId = couples.get(pairKey(one, other))
        const xref = coupleId ?? `F_${one}_${other}`
        target = families.get(xref) ?? family(xref, one, other)
      } else {
        const xref = `F_${one}`
        const female = genders.get(one) === 'Female'
        target = families.get(xref) ?? family(xref, female ? undefined : one, female ? one : undefined)
      }
      const carriedLinks: NodeSpec[] = []
      for (const { relationship } of group) {
        if (objects(relationship.facts).some((fact) => typeName(fact.type) !== 'BiologicalParent')) warnings.count('gedcomx-child-relation')
        if (carried(relationship, ['id', 'type', 'person1', 'person2']).length > 0) {
          carriedLinks.push(nodeSpec('_GEDCOMX_PARENTCHILD', JSON.stringify(relationship)))
        }
      }
      target.children.push(nodeSpec('CHIL', toXref(child), carriedLinks))
    }
  }

  const repositoryAgents = new Set<string>()
  const descriptionRecords: NodeSpec[] = []
  for (const description of descriptions) {
    const id = text(description.id) ?? ''
    const mediaType = text(description.mediaType)
    const isMedia = uses.media.has(id) || (MEDIA_TYPE.test(mediaType ?? '') && !uses.sources.has(id))
    const isSource = !isMedia || uses.sources.has(id)
    const title = text(objects(description.titles)[0]?.value)
    const about = text(description.about)
    if (isMedia) {
      const form = parts.mediaForm(mediaType)
      descriptionRecords.push({
        ...nodeSpec('OBJE', null, [
          nodeSpec('FILE', about === undefined ? '' : filePath(about), [form && nodeSpec('FORM', form), title !== undefined && nodeSpec('TITL', title)]),
          !form && mediaType !== undefined && nodeSpec('_GEDCOMX_MEDIATYPE', mediaType),
          ...parts.notes(description),
          ...carried(description, ['id', 'about', 'mediaType', 'titles', 'notes', 'resourceType']),
        ]),
        xref: `M_${id}`,
      })
    }
    if (isSource) {
      const citations = objects(description.citations).map((citation) => text(citation.value) ?? '')
      const repository = referenceId(description.repository)
      const knownRepository = repository !== undefined && agents.has(repository)
      if (knownRepository) repositoryAgents.add(repository)
      const sourceTitle = title ?? (citations[0] ?? '').split('\n')[0].slice(0, 80)
      descriptionRecords.push({
        ...nodeSpec('SOUR', null, [
          sourceTitle !== '' && nodeSpec('TITL', sourceTitle),
          citations.length > 0 && nodeSpec('TEXT', citations.join('\n')),
          about !== undefined && (WEB_ADDRESS.test(about) ? nodeSpec('WWW', about) : nodeSpec('_GEDCOMX_ABOUT', about)),
          knownRepository && nodeSpec('REPO', toXref(`A_${repository}`)),
          ...parts.notes(description),
          ...carried(description, ['id', 'titles', 'citations', 'about', 'repository', 'notes', 'resourceType']),
        ]),
        xref: `S_${id}`,
      })
    }
  }

  const repositories: NodeSpec[] = []
  for (const [id, agent] of agents) {
    if (!repositoryAgents.has(id)) {
      topLevel.agents.push(nodeSpec('_GEDCOMX_AGENT', JSON.stringify(agent)))
      continue
    }
    repositories.push({
      ...nodeSpec('REPO', null, [nodeSpec('NAME', text(objects(agent.names)[0]?.value) ?? ''), ...carried(agent, ['id', 'names'])]),
      xref: `A_${id}`,
    })
  }

  const reachable = new Set<string>()
  for (const id of parts.usedPlaces) {
    for (let at: string | undefined = id; at !== undefined && !reachable.has(at) && places.has(at); at = referenceId(places.get(at)!.jurisdiction)) {
      reachable.add(at)
    }
  }
  for (const [id, place] of places) {
    const hasCoordinates = place.latitude !== undefined || place.longitude !== undefined
    const needsCarrying =
      carried(place, ['id', 'names', 'latitude', 'longitude', 'jurisdiction']).length > 0 ||
      objects(place.names).length > 1 ||
      (hasCoordinates && !parts.usedPlaces.has(id)) ||
      !reachable.has(id)
    if (needsCarrying) topLevel.places.push(nodeSpec('_GEDCOMX_PLACE', JSON.stringify(place)))
  }

  const read = ['persons', 'relationships', 'sourceDescriptions', 'agents', 'places', 'events']
  for (const [key, property] of Object.entries(document)) {
    if (read.includes(key) || key === 'links' || key === 'display') continue
    topLevel.other.push(nodeSpec(extensionTag('GEDCOMX', key), JSON.stringify(property)))
  }

  const doc = documentFromNodes([
    nodeSpec('HEAD', null, [nodeSpec('GEDC', null, [nodeSpec('VERS', '7.0')])]),
    ...individuals,
    ...families.values(),
    ...descriptionRecords,
    ...repositories,
    ...topLevel.events,
    ...topLevel.relationships,
    ...topLevel.agents,
    ...topLevel.places,
    ...topLevel.other,
    nodeSpec('TRLR'),
  ])
  return { doc, warnings: warnings.list() }
}
