// NAME lines of individuals become name rows.

import { ownValue } from '@/shell/lib/ownValue'
import type { GedcomNode } from '../gedcom'
import { addAttachments } from './attachments'
import type { ImportContext } from './importContext'
import { firstChild, trimmedOrNull } from './nodeValues'

const NAME_TYPES: Readonly<Record<string, string>> = {
  birth: 'birth',
  married: 'married',
  aka: 'aka',
  religious: 'religious',
  maiden: 'birth',
}

interface NameParts {
  given: string
  surname: string
  suffix: string
}

/** Jan /van Dam/ Jr.: the surname stands between the first two slashes. */
function splitNameValue(value: string): NameParts {
  const first = value.indexOf('/')
  const second = first < 0 ? -1 : value.indexOf('/', first + 1)
  if (second < 0) return { given: value, surname: '', suffix: '' }
  return {
    given: value.slice(0, first).trimEnd(),
    surname: value.slice(first + 1, second),
    suffix: value.slice(second + 1).trimStart(),
  }
}

function readPart(context: ImportContext, node: GedcomNode, tag: string): string | null {
  const part = firstChild(node, tag)
  if (!part) return null
  context.consume(part)
  return trimmedOrNull(part.value)
}

export function addName(context: ImportContext, node: GedcomNode, personId: string, primary: boolean, sortOrder: number): void {
  context.consume(node)
  const parts = splitNameValue(node.value)
  const given = readPart(context, node, 'GIVN')
  const surname = readPart(context, node, 'SURN')
  const title = readPart(context, node, 'NPFX')
  const suffix = readPart(context, node, 'NSFX')
  const nickname = readPart(context, node, 'NICK')
  const prefix = readPart(context, node, 'SPFX')
  const patronymic = readPart(context, node, '_PATR') ?? readPart(context, node, 'PATR')
  const type = readPart(context, node, 'TYPE')
  if (given) parts.given = given
  if (surname) parts.surname = surname
  if (suffix) parts.suffix = suffix
  if (prefix && parts.surname.toLowerCase().startsWith(prefix.toLowerCase())) {
    parts.surname = parts.surname.slice(prefix.length).trim()
  }

  const id = context.newId()
  context.rows.add('names', {
    id,
    person_id: personId,
    type: ownValue(NAME_TYPES, type?.toLowerCase() ?? '') ?? (primary ? 'birth' : 'other'),
    is_primary: primary ? 1 : 0,
    given: context.shared(trimmedOrNull(parts.given)),
    nickname,
    prefix,
    surname: context.shared(trimmedOrNull(parts.surname)),
    suffix: trimmedOrNull(parts.suffix),
    patronymic,
    title,
    certainty: 3,
    sort_order: sortOrder,
  })
  context.owns(node, 'name', id)
  addAttachments(context, 'name', id, node)
  context.storeRemainder(node, 'name', id)
}
