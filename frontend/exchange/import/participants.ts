// Persons taking part in a fact: witnesses (_WITN, WITN), associations (ASSO)
// and the Aldfaer roles of participants.

import type { ParticipantRole } from '@/records/facts'
import { ownValue } from '@/shell/lib/ownValue'
import type { GedcomNode } from '../gedcom'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { firstChild, nodePointerId, trimmedOrNull, VOID_POINTER } from './nodeValues'

const ROLE_BY_GEDCOM_ROLE: Readonly<Record<string, ParticipantRole>> = {
  GODP: 'godparent',
  WITN: 'witness',
  OFFICIATOR: 'officiant',
  CLERGY: 'officiant',
  FATH: 'groom_father',
  MOTH: 'groom_mother',
}

const ROLE_BY_RELATION: Readonly<Record<string, ParticipantRole>> = {
  baptize: 'godparent',
  'birth registration': 'declarant',
  'death registration': 'declarant',
}

export type ParticipantSource = { personId: string } | { node: GedcomNode; nameText?: string | null }

export function addParticipant(
  context: ImportContext,
  factId: string,
  source: ParticipantSource,
  role: string,
  relationText: string | null,
): ImportRow {
  const row: ImportRow = {
    id: context.newId(),
    fact_id: factId,
    person_id: null,
    name_text: null,
    role,
    relation_text: relationText,
    sort_order: context.next('participants', factId),
  }
  if ('personId' in source) row.person_id = source.personId
  else {
    const { node } = source
    const xref = nodePointerId(node.store, node.index)
    if (xref === VOID_POINTER) row.name_text = source.nameText ?? null
    else if (xref !== null) {
      const personId = context.personIds.idOf(xref)
      if (personId) row.person_id = personId
      else context.warn('missing-person', `Persoon ${node.value} bestaat niet`, node.line, { pointer: node.value })
    } else row.name_text = trimmedOrNull(node.value)
  }
  context.rows.add('fact_participants', row)
  return row
}

function roleOf(role: GedcomNode | undefined, ownRole: GedcomNode | undefined, relation: GedcomNode | undefined): string {
  const own = trimmedOrNull(ownRole?.value)
  if (own !== null) return own
  if (role) return ownValue(ROLE_BY_GEDCOM_ROLE, role.value.trim().toUpperCase()) ?? 'other'
  return ownValue(ROLE_BY_RELATION, relation?.value.trim().toLowerCase() ?? '') ?? 'witness'
}

export function participantFromAssociation(context: ImportContext, node: GedcomNode, factId: string): ImportRow {
  context.consume(node)
  const relation = firstChild(node, 'RELA')
  const role = firstChild(node, 'ROLE')
  const ownRole = firstChild(node, '_ROLE')
  const isVoid = nodePointerId(node.store, node.index) === VOID_POINTER
  // Under @VOID@ the PHRASE beside ROLE names the person; the relation is the PHRASE under ROLE.
  const namePhrase = isVoid ? firstChild(node, 'PHRASE') : undefined
  const phrase = (role && firstChild(role, 'PHRASE')) ?? (isVoid ? undefined : firstChild(node, 'PHRASE'))
  for (const read of [relation, role, ownRole, phrase, namePhrase]) if (read) context.consume(read)

  const relationText = phrase ? trimmedOrNull(phrase.value) : trimmedOrNull(relation?.value)
  const row = addParticipant(
    context,
    factId,
    { node, nameText: trimmedOrNull(namePhrase?.value) },
    roleOf(role, ownRole, relation),
    relationText,
  )
  const id = row.id as string
  context.owns(node, 'fact_participant', id)
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (!child.done && child.tag.startsWith('_QUAY')) context.storeExtension(child, 'fact_participant', id, true)
  }
  context.storeRemainder(node, 'fact_participant', id)
  return row
}
