// RELI lines of individuals become person religions with their years; pass 9
// turns the names into the import's religion list.

import { parseGedcomDate } from '@/records/dates'
import type { GedcomNode } from '../gedcom'
import { addCitation } from './citations'
import type { ImportContext } from './importContext'
import type { ImportRow } from './importModel'
import { addNote } from './notes'
import { firstChild } from './nodeValues'

const YEAR_AFTER = /(?:^|\s)(?:FROM|AFT)\s+(?:\d{1,2}\s+[A-Za-z]{3}\s+)?(\d{4})(?!\d)/i
const YEAR_BEFORE = /(?:^|\s)(?:TO|BEF)\s+(?:\d{1,2}\s+[A-Za-z]{3}\s+)?(\d{4})(?!\d)/i

/** Sets the years from a date; false when the date gives neither year. */
function readYears(religion: ImportRow, text: string): boolean {
  const date = parseGedcomDate(text)
  switch (date.kind) {
    case 'between':
      religion.from_year = date.from.year
      religion.to_year = date.to.year
      return true
    case 'period':
      if (date.from) religion.from_year = date.from.year
      if (date.to) religion.to_year = date.to.year
      return true
    case 'exact':
    case 'about':
      religion.from_year = date.date.year
      return true
  }
  const trimmed = text.trim()
  const from = YEAR_AFTER.exec(trimmed)
  const to = YEAR_BEFORE.exec(trimmed)
  if (from) religion.from_year = Number(from[1])
  if (to) religion.to_year = Number(to[1])
  return from !== null || to !== null
}

export function addPersonReligion(context: ImportContext, node: GedcomNode, personId: string): void {
  context.consume(node)
  const name = node.value.trim()
  if (name === '') {
    context.owns(node, 'person', personId)
    context.storeRemainder(node, 'person', personId)
    return
  }
  const id = context.newId()
  const religion: ImportRow = {
    id,
    person_id: personId,
    religion_id: name,
    from_year: null,
    to_year: null,
    sort_order: context.rows.count('person_religions'),
  }
  context.owns(node, 'person_religion', id)
  const date = firstChild(node, 'DATE')
  if (date) {
    context.consume(date)
    if (!readYears(religion, date.value)) context.storeExtension(date, 'person_religion', id)
  }
  for (let child = node.firstChild; child; child = child.nextSibling) if (!child.done && child.tag === 'NOTE') addNote(context, 'person_religion', id, child)
  context.rows.add('person_religions', religion)
  for (let child = node.firstChild; child; child = child.nextSibling) if (!child.done && child.tag === 'SOUR') addCitation(context, 'person', personId, child)
  context.storeRemainder(node, 'person_religion', id)
}

/** Pass 9: one religion per name (compared in lower case); the commit matches them to the tree's. */
export function mapReligions(context: ImportContext): void {
  const seen = new Set<string>()
  for (let i = 0; i < context.rows.count('person_religions'); i++) {
    const personReligion = context.rows.at('person_religions', i)
    const name = personReligion.religion_id as string
    const key = name.toLowerCase()
    const id = `import:${key}`
    if (!seen.has(key)) {
      seen.add(key)
      context.rows.add('religions', { id, name, parent_id: null, is_builtin: 0 })
    }
    personReligion.religion_id = id
  }
}
