// What the person list, its count and the position of a person share: the persons with
// their list name, their four vital facts and their birth place, under the user's filter
// and in one of the list's orders.
import { VITAL_TYPES, type VitalKind } from '@/records/facts/vitalTypes'
import type { SqlValue } from '@/tree/sql'
import { containsPattern } from '@/tree/likePattern'

export const personSortColumns = ['name', 'birth', 'baptism', 'death', 'burial', 'birthPlace', 'sex', 'children', 'updated'] as const
export type PersonSortColumn = (typeof personSortColumns)[number]

export interface PersonSort {
  column: PersonSortColumn
  dir: 'asc' | 'desc'
}

export interface PersonListScope {
  /** The user's search text: every word must be found in the list name. */
  filter?: string
  /** Restricts the list to these persons (a group's members), even when empty. */
  ids?: readonly string[]
  /** Leaves out the persons recorded with this sex; persons of unknown sex stay. */
  notSex?: string
  sort?: PersonSort
}

export const defaultPersonSort: PersonSort = { column: 'name', dir: 'asc' }

/** The person's stored list keys (sort key and words of the list name), kept by the engine. */
export const listKeysJoin = 'LEFT JOIN person_list_keys k ON k.person_id = p.id'

/** The column of `person_date_keys` that holds the date of each vital group's first fact. */
export const vitalKeyColumn: Record<VitalKind, string> = { birth: 'birth_key', baptism: 'baptism_key', death: 'death_key', burial: 'burial_key' }

/** Table alias of each vital group's fact. */
export const vitalAlias: Record<VitalKind, string> = { birth: 'fb', baptism: 'fc', death: 'fd', burial: 'fu' }

// The first name by primary mark, then position.
export const listNameJoin = 'LEFT JOIN names n ON n.id = (SELECT n2.id FROM names n2 WHERE n2.person_id = p.id ORDER BY n2.is_primary DESC, n2.sort_order LIMIT 1)'

/** The fact types of a vital group as an SQL list; the tags are the program's own constants. */
export function vitalTagList(kind: VitalKind): string {
  return VITAL_TYPES.find((group) => group.kind === kind)!.tags.map((tag) => `'${tag}'`).join(', ')
}

/**
 * A column (the id unless named) of the person's first fact of a vital group, by position
 * then age (then type and id, as the index walked goes on, so that every reading agrees).
 * The unary plus keeps the planner off the index on `type`: the person's own facts are few.
 */
export function firstVitalFact(kind: VitalKind, personId: string, column = 'id'): string {
  return (
    `SELECT f1.${column} FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = ${personId} ` +
    `AND +f1.type IN (${vitalTagList(kind)}) ORDER BY f1.sort_order, f1.created_at, f1.type, f1.id LIMIT 1`
  )
}

export const vitalJoin = (kind: VitalKind) => `LEFT JOIN facts ${vitalAlias[kind]} ON ${vitalAlias[kind]}.id = (${firstVitalFact(kind, 'p.id')})`

export const vitalJoins = VITAL_TYPES.map((group) => vitalJoin(group.kind)).join(' ')

export const birthPlaceJoin = 'LEFT JOIN places bp ON bp.id = fb.place_id'

export const childCount = 'SELECT COUNT(*) FROM parent_child pc WHERE pc.parent_id = p.id'

export interface SqlCondition {
  /** The WHERE clause, empty when nothing restricts. */
  where: string
  params: SqlValue[]
}

/**
 * The conditions of the filter on the list keys `k` (every word inside one part of the
 * list name) and of the ids on the person id given.
 */
export function personFilter(scope: PersonListScope, personId = 'p.id'): SqlCondition {
  const conditions: string[] = []
  const params: SqlValue[] = []
  for (const term of filterTerms(scope.filter)) {
    conditions.push("k.words LIKE ? ESCAPE '\\'")
    params.push(containsPattern(term))
  }
  if (scope.ids !== undefined) {
    conditions.push(`${personId} IN (SELECT value FROM json_each(?))`)
    params.push(JSON.stringify(scope.ids))
  }
  if (scope.notSex !== undefined) {
    conditions.push(`NOT EXISTS (SELECT 1 FROM persons s WHERE s.id = ${personId} AND s.sex = ?)`)
    params.push(scope.notSex)
  }
  return { where: conditions.length === 0 ? '' : `WHERE ${conditions.join(' AND ')}`, params }
}

/** The filter's words: split at white space and at the comma of the list's "Surname, Given names", so the shown form finds its person. */
export function filterTerms(filter: string | undefined): string[] {
  return (filter ?? '').split(/[\s,]+/).filter((term) => term !== '')
}

const vitalSortColumns: Partial<Record<PersonSortColumn, VitalKind>> = { birth: 'birth', baptism: 'baptism', death: 'death', burial: 'burial' }

/** The vital group whose date a sort orders by, or null for the other sorts. */
export function vitalKindOfSort(sort: PersonSort = defaultPersonSort): VitalKind | null {
  return vitalSortColumns[sort.column] ?? null
}

/** Only the joins a sort's keys and the filter read, for picking a page's ids. */
export function keyJoins(scope: PersonListScope): string {
  const column = (scope.sort ?? defaultPersonSort).column
  const joins: string[] = []
  if (column === 'name' || filterTerms(scope.filter).length > 0) joins.push(listKeysJoin)
  const kind = vitalKindOfSort(scope.sort)
  if (kind) joins.push(vitalJoin(kind))
  if (column === 'birthPlace') joins.push(vitalJoin('birth'), birthPlaceJoin)
  return joins.join(' ')
}

/**
 * The ORDER BY terms of a sort, or with `backwards` of the same order from its end; a
 * column outside the list's keys is a programming error.
 */
export function personOrder(sort: PersonSort = defaultPersonSort, backwards = false): string {
  if (!personSortColumns.includes(sort.column)) throw new Error(`unknown person list sort ${String(sort.column)}`)
  const dir = (sort.dir === 'desc') !== backwards ? 'DESC' : 'ASC'
  // Missing values go last in both directions.
  const lastWhenMissing = (value: string, collate = '') => `(${value} IS NULL)${backwards ? ' DESC' : ''}, ${value}${collate} ${dir}`
  const keys: Record<PersonSortColumn, string> = {
    name: `k.name_key COLLATE NOCASE ${dir}, k.given_key COLLATE NOCASE ${dir}`,
    birth: lastWhenMissing('fb.sort_date'),
    baptism: lastWhenMissing('fc.sort_date'),
    death: lastWhenMissing('fd.sort_date'),
    burial: lastWhenMissing('fu.sort_date'),
    birthPlace: lastWhenMissing('bp.name', ' COLLATE NOCASE'),
    sex: `p.sex ${dir}`,
    children: `(${childCount}) ${dir}`,
    updated: `p.updated_at ${dir}`,
  }
  return `${keys[sort.column]}, p.id${backwards ? ' DESC' : ''}`
}
