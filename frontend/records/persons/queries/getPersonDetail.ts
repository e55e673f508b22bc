// One person as the person card shows it: the names, the vital facts with their place
// paths, notes, todos and the counts of what else hangs on the person.
import { displayName } from '@/records/names'
import { vitalKindOfTag, type VitalKind } from '@/records/facts/vitalTypes'
import { dateOfRow, textOrNull } from '@/records/facts/queries/getFacts'
import { placePaths } from '@/records/places/queries'
import type { GenDate } from '@/records/dates'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { listNameParts, type ListNamePart } from './listPersons'

export interface PersonName extends Record<ListNamePart, string | null> {
  id: string
  personId: string
  type: string
  isPrimary: boolean
  certainty: number
  sortOrder: number
}

export interface VitalFact {
  id: string
  kind: VitalKind
  type: string
  date: GenDate
  time: string | null
  placeId: string | null
  placePath: string | null
  address: string | null
  institutionId: string | null
  cause: string | null
  description: string | null
  certainty: number
}

export interface PersonDetail {
  id: string
  sex: string
  privacy: string
  living: boolean | null
  stillborn: boolean
  excludeFromChecks: boolean
  createdAt: string
  updatedAt: string
  names: PersonName[]
  primaryName: PersonName | null
  displayName: string
  vitals: Partial<Record<VitalKind, VitalFact>>
  notes: { id: string; field: string | null; text: string }[]
  todos: { id: string; text: string; done: boolean; priority: number }[]
  counts: { parents: number; partners: number; children: number; facts: number; sources: number; media: number; notes: number }
}

// CROSS JOIN keeps the person's own facts and names as the outer loop: left to itself
// the planner walks every fact or name citation in the tree.
const countsSql =
  'SELECT (SELECT COUNT(*) FROM parent_child WHERE child_id = ?) AS parents, ' +
  '(SELECT COUNT(*) FROM relationships WHERE person1_id = ? OR person2_id = ?) AS partners, ' +
  '(SELECT COUNT(*) FROM parent_child WHERE parent_id = ?) AS children, ' +
  "(SELECT COUNT(*) FROM facts WHERE owner_type = 'person' AND owner_id = ?) AS facts, " +
  "(SELECT COUNT(*) FROM citations WHERE target_type = 'person' AND target_id = ?) + " +
  "(SELECT COUNT(*) FROM facts f CROSS JOIN citations c ON c.target_type = 'fact' AND c.target_id = f.id WHERE f.owner_type = 'person' AND f.owner_id = ?) + " +
  "(SELECT COUNT(*) FROM names n CROSS JOIN citations c ON c.target_type = 'name' AND c.target_id = n.id WHERE n.person_id = ?) AS sources, " +
  "(SELECT COUNT(*) FROM media_links WHERE target_type = 'person' AND target_id = ?) AS media, " +
  "(SELECT COUNT(*) FROM notes WHERE target_type = 'person' AND target_id = ?) AS notes"

function nameOf(row: Row): PersonName {
  return {
    id: String(row.id),
    personId: String(row.person_id),
    type: String(row.type),
    isPrimary: row.is_primary === 1,
    certainty: Number(row.certainty),
    sortOrder: Number(row.sort_order),
    ...(Object.fromEntries(listNameParts.map((part) => [part, textOrNull(row[part])])) as Record<ListNamePart, string | null>),
  }
}

export async function getPersonDetail(db: Pick<TreeDb, 'query'>, personId: string): Promise<PersonDetail | null> {
  const [person] = await db.query('SELECT * FROM persons WHERE id = ?', [personId])
  if (!person) return null
  const [names, facts, notes, todos, [counts]] = await Promise.all([
    db.query('SELECT * FROM names WHERE person_id = ? ORDER BY is_primary DESC, sort_order', [personId]),
    db.query("SELECT * FROM facts WHERE owner_type = 'person' AND owner_id = ? ORDER BY sort_order, created_at", [personId]),
    db.query("SELECT id, field, text FROM notes WHERE target_type = 'person' AND target_id = ? ORDER BY sort_order, created_at", [personId]),
    db.query('SELECT id, text, done, priority FROM todos WHERE person_id = ? ORDER BY done, priority DESC, created_at', [personId]),
    db.query(countsSql, Array<string>(countsSql.split('?').length - 1).fill(personId)),
  ])
  const vitalRows = new Map<VitalKind, Row>()
  for (const fact of facts) {
    const kind = vitalKindOfTag(String(fact.type))
    if (kind && !vitalRows.has(kind)) vitalRows.set(kind, fact)
  }
  const paths = await placePaths(db, [...vitalRows.values()].flatMap((fact) => (typeof fact.place_id === 'string' ? [fact.place_id] : [])))
  const vitals: Partial<Record<VitalKind, VitalFact>> = {}
  for (const [kind, fact] of vitalRows) {
    const placeId = textOrNull(fact.place_id)
    vitals[kind] = {
      id: String(fact.id),
      kind,
      type: String(fact.type),
      date: dateOfRow(fact),
      time: textOrNull(fact.time),
      placeId,
      placePath: (placeId && paths.get(placeId)) || null,
      address: textOrNull(fact.address),
      institutionId: textOrNull(fact.institution_id),
      cause: textOrNull(fact.cause),
      description: textOrNull(fact.description),
      certainty: Number(fact.certainty),
    }
  }
  const nameList = names.map(nameOf)
  const primaryName = nameList.find((name) => name.isPrimary) ?? nameList[0] ?? null
  return {
    id: String(person.id),
    sex: String(person.sex),
    privacy: String(person.privacy),
    living: person.living == null ? null : person.living === 1,
    stillborn: person.stillborn === 1,
    excludeFromChecks: person.exclude_from_checks === 1,
    createdAt: String(person.created_at),
    updatedAt: String(person.updated_at),
    names: nameList,
    primaryName,
    displayName: primaryName ? displayName(primaryName) : '',
    vitals,
    notes: notes.map((note) => ({ id: String(note.id), field: textOrNull(note.field), text: String(note.text) })),
    todos: todos.map((todo) => ({ id: String(todo.id), text: String(todo.text), done: todo.done === 1, priority: Number(todo.priority) })),
    counts: {
      parents: Number(counts.parents),
      partners: Number(counts.partners),
      children: Number(counts.children),
      facts: Number(counts.facts),
      sources: Number(counts.sources),
      media: Number(counts.media),
      notes: Number(counts.notes),
    },
  }
}
