// GEDCOM X events and persons: principals get an event as a fact, the others
// take part in it.

import { nodeSpec, toXref, type NodeSpec } from '../../gedcom'
import { pairKey, type GedcomxContext } from './gedcomxContext'
import { COUPLE_FACT_TAGS, EVENT_ROLES, PERSON_FACT_TAGS } from './gedcomxTables'
import { carried, isObject, objects, referenceId, text, typeName, type JsonObject } from './gedcomxValues'

export interface PlacedEvents {
  byPerson: Map<string, NodeSpec[]>
  byCouple: Map<string, NodeSpec[]>
  /** Events without a known principal, carried whole. */
  unplaced: NodeSpec[]
}

function add(map: Map<string, NodeSpec[]>, key: string, node: NodeSpec): void {
  const list = map.get(key)
  if (list) list.push(node)
  else map.set(key, [node])
}

export function placeEvents({ parts, genders, couples }: GedcomxContext, events: JsonObject[]): PlacedEvents {
  const placed: PlacedEvents = { byPerson: new Map(), byCouple: new Map(), unplaced: [] }
  for (const event of events) {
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
      add(placed.byCouple, couple, parts.fact(event, COUPLE_FACT_TAGS, roleLines, ['roles']))
    } else if (principals.length > 0) {
      for (const principal of principals) add(placed.byPerson, principal, parts.fact(event, PERSON_FACT_TAGS, roleLines, ['roles']))
    } else placed.unplaced.push(nodeSpec('_GEDCOMX_EVENT', JSON.stringify(event)))
  }
  return placed
}

export function personRecord({ parts, warnings, genders }: GedcomxContext, person: JsonObject, events: NodeSpec[]): NodeSpec {
  const id = text(person.id) ?? ''
  const gender = genders.get(id) ?? ''
  const sex = gender === 'Male' ? 'M' : gender === 'Female' ? 'F' : 'U'
  const otherGender = sex === 'U' && gender !== '' && gender !== 'Unknown'
  if (otherGender) warnings.count('gedcomx-gender')
  const names = objects(person.names)
  // The preferred name first: the mapping makes the first name the primary one.
  const ordered = [...names.filter((name) => name.preferred === true), ...names.filter((name) => name.preferred !== true)]
  return {
    ...nodeSpec('INDI', null, [
      ...ordered.map((name) => parts.name(name)),
      nodeSpec('SEX', sex),
      otherGender && nodeSpec('_GEDCOMX_GENDER', gender),
      ...objects(person.facts).map((fact) => parts.fact(fact, PERSON_FACT_TAGS)),
      ...events,
      ...parts.references(person),
      person.private === true && nodeSpec('RESN', 'privacy'),
      ...(isObject(person.gender) ? carried(person.gender, ['type']) : []),
      ...carried(person, ['id', 'gender', 'names', 'facts', 'sources', 'notes', 'media', 'private']),
    ]),
    xref: id,
  }
}
