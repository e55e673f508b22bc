// Pass 7: the ASSO and _ASSO lines that individuals set aside become participants
// of the facts they name, or extensions of the person holding them.

import type { GedcomNode } from '../gedcom'
import { newFact } from './facts'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { firstChild, nodePointerId } from './nodeValues'
import { addParticipant, participantFromAssociation } from './participants'

export interface SetAside {
  personId: string
  lines: GedcomNode[]
}

/** The fact an association names by its relation, looked for among the holder's facts. */
const FACT_BY_RELATION: Readonly<Record<string, { find: (fact: ImportRow) => boolean; fallback: string; make: [string, string | null] }>> = {
  baptize: { find: (fact) => fact.type === 'CHR', fallback: 'BAPM', make: ['CHR', null] },
  'birth registration': {
    find: (fact) => fact.type === 'EVEN' && fact.custom_type === 'birth registration',
    fallback: 'BIRT',
    make: ['EVEN', 'birth registration'],
  },
  'death registration': {
    find: (fact) => fact.type === 'EVEN' && fact.custom_type === 'death registration',
    fallback: 'DEAT',
    make: ['EVEN', 'death registration'],
  },
}

function keyOf(line: GedcomNode): string {
  return (firstChild(line, 'RELA') ?? firstChild(line, 'ROLE'))?.value.trim() ?? ''
}

/** The family a _ASSO line names, by its id. */
function namedRelationship(context: ImportContext, line: GedcomNode): string | undefined {
  const xref = nodePointerId(line.store, line.index)
  return xref === null ? undefined : context.relationshipIds.idOf(xref)
}

/** Whose facts the lines set aside look at: the persons holding them and the families their _ASSO lines name. */
export function factOwnersOf(context: ImportContext, setAside: readonly SetAside[]): Set<string> {
  const owners = new Set<string>()
  for (const { personId, lines } of setAside) {
    owners.add(personId)
    for (const line of lines) {
      const relationshipId = line.tag === '_ASSO' ? namedRelationship(context, line) : undefined
      if (relationshipId) owners.add(relationshipId)
    }
  }
  return owners
}

function placeMarriageWitness(context: ImportContext, line: GedcomNode, personId: string): void {
  const relationshipId = namedRelationship(context, line)
  const marriage = relationshipId
    ? context.factsOf(relationshipId).find((fact) => fact.type === 'MARR' && fact.custom_type === null)
    : undefined
  if (!marriage) {
    context.storeExtension(line, 'person', personId)
    return
  }
  const key = keyOf(line)
  context.consume(line)
  for (const tag of ['TYPE', 'RELA']) {
    const read = firstChild(line, tag)
    if (read) context.consume(read)
  }
  const participant = addParticipant(context, marriage.id as string, { personId }, 'witness', key === '' ? null : key)
  context.owns(line, 'fact_participant', participant.id as string)
  context.storeRemainder(line, 'fact_participant', participant.id as string)
}

function placeAssociation(context: ImportContext, line: GedcomNode, personId: string): void {
  const rule = Object.hasOwn(FACT_BY_RELATION, keyOf(line).toLowerCase()) ? FACT_BY_RELATION[keyOf(line).toLowerCase()] : undefined
  if (!rule) {
    context.storeExtension(line, 'person', personId)
    return
  }
  const facts = context.factsOf(personId)
  let fact = facts.find(rule.find) ?? facts.find((each) => each.type === rule.fallback)
  if (!fact) {
    const [type, customType] = rule.make
    fact = newFact(context, 'person', personId, type, facts.length)
    fact.custom_type = customType
    context.addFactRow(fact)
  }
  participantFromAssociation(context, line, fact.id as string)
}

export function mapAssociations(context: ImportContext, setAside: SetAside[]): void {
  for (const { personId, lines } of setAside) {
    for (const line of lines) {
      if (line.done) continue
      if (line.tag === '_ASSO') placeMarriageWitness(context, line, personId)
      else placeAssociation(context, line, personId)
    }
  }
}
