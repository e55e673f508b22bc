// The dated events of one life in date order: the person's own facts, the facts of
// the person's relationships and the births of the children, each with the person's
// age, and in the family scope the births and deaths of parents, siblings and partners;
// plus the years of the life, the years to show, and the places and regions it touched.
import { dateDifference, genDateFromColumns, julianDay, sortDate, type DateDifference, type GenDate } from '@/records/dates'
import { factTypeLabel } from '@/records/facts/factLabel'
import { joinNameParts } from '@/records/names'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export type TimelineScope = 'life' | 'plus5' | 'family'

export const timelineScopes: readonly TimelineScope[] = ['life', 'plus5', 'family']

export type TimelineLayer = 'personal' | 'family'

export type TimelineItemKind = 'fact' | 'marriage' | 'childBirth' | 'parentDeath' | 'partnerDeath' | 'siblingEvent'

export interface TimelineItem {
  /** "fact:", "child:" or "rel:" and the fact's or child's id. */
  id: string
  layer: TimelineLayer
  kind: TimelineItemKind
  /** The subject for `fact` and `marriage`, the child for `childBirth`, the relative for the family kinds. */
  personId: string
  factId: string
  /** Dutch in every interface language. */
  label: string
  detail: string
  date: GenDate
  sortJdn: number | null
  year: number | null
  yearFrac: number | null
  /** The subject's age on the item's date. */
  age: DateDifference | null
}

export interface TimelineData {
  items: TimelineItem[]
  birthYear: number | null
  deathYear: number | null
  fromYear: number | null
  toYear: number | null
  /** The years the view spans: the life, widened by the scope. */
  rangeFrom: number | null
  rangeTo: number | null
  /** Place names of the own and relationship facts, in the order first met. */
  places: string[]
  /** Those names and the names of every place above them. */
  regions: string[]
}

interface FactRow extends Row {
  id: string
  type: string
  custom_type: string | null
  date_kind: string | null
  date1: string | null
  date2: string | null
  date_text: string | null
  description: string | null
  place_name: string | null
}

type Db = Pick<TreeDb, 'query'>

const factColumns = 'f.id, f.type, f.custom_type, f.date_kind, f.date1, f.date2, f.date_text, f.description, p.name AS place_name'
const factsWithPlaces = `SELECT ${factColumns} FROM facts f LEFT JOIN places p ON p.id = f.place_id`

const widening: Record<TimelineScope, number> = { life: 0, plus5: 5, family: 5 }

type RelativeRole = 'parent' | 'sibling' | 'partner'

/** The Gregorian year of a Julian day number. */
export function yearOfJulianDay(jdn: number): number {
  const a = jdn + 32044
  const b = Math.floor((4 * a + 3) / 146097)
  const c = a - Math.floor((146097 * b) / 4)
  const d = Math.floor((4 * c + 3) / 1461)
  const e = c - Math.floor((1461 * d) / 4)
  const m = Math.floor((5 * e + 2) / 153)
  return 100 * b + d - 4800 + Math.floor(m / 10)
}

const yearOf = (date: GenDate): number | null => {
  const jdn = sortDate(date)
  return jdn === null ? null : yearOfJulianDay(jdn)
}

/** Given name, prefix and surname of each person's primary name, "?" when all are empty; persons without one are absent. */
async function shortNames(db: Db, ids: readonly string[]): Promise<Map<string, string>> {
  const rows = await queryByIds<{ person_id: string; given: string | null; prefix: string | null; surname: string | null }>(
    db,
    [...new Set(ids)],
    (list) => `SELECT person_id, given, prefix, surname FROM names WHERE is_primary = 1 AND person_id IN (${list}) ORDER BY sort_order, id`,
  )
  const names = new Map<string, string>()
  for (const row of rows) if (!names.has(row.person_id)) names.set(row.person_id, joinNameParts(row.given, row.prefix, row.surname) || '?')
  return names
}

/** Every place of these names and all places above them; the walk visits each place once, so a stored cycle ends it. */
async function regionsOf(db: Db, names: readonly string[]): Promise<string[]> {
  if (names.length === 0) return []
  const rows = await db.query<{ name: string }>(
    `WITH RECURSIVE up(id) AS (SELECT id FROM places WHERE name IN (${names.map(() => '?').join(', ')}) ` +
      'UNION SELECT places.parent_id FROM places JOIN up ON places.id = up.id WHERE places.parent_id IS NOT NULL) ' +
      'SELECT DISTINCT places.name FROM up JOIN places ON places.id = up.id',
    [...names],
  )
  return rows.map((row) => row.name)
}

/** Parents, then every other child of those parents, then the partners; a later role wins. */
async function relativesOf(db: Db, personId: string, partnerIds: readonly string[]): Promise<Map<string, RelativeRole>> {
  const roles = new Map<string, RelativeRole>()
  const parents = await db.query<{ parent_id: string }>('SELECT parent_id FROM parent_child WHERE child_id = ? ORDER BY id', [personId])
  for (const { parent_id } of parents) roles.set(parent_id, 'parent')
  if (parents.length > 0) {
    const siblings = await queryByIds<{ child_id: string }>(
      db,
      parents.map((row) => row.parent_id),
      (list) => `SELECT child_id FROM parent_child WHERE parent_id IN (${list}) AND child_id <> ? ORDER BY child_order, id`,
      [],
      [personId],
    )
    for (const { child_id } of siblings) roles.set(child_id, 'sibling')
  }
  for (const partnerId of partnerIds) roles.set(partnerId, 'partner')
  return roles
}

const relativeKind = (role: RelativeRole, type: string): TimelineItemKind | null => {
  if (role === 'partner') return 'partnerDeath'
  if (role === 'sibling') return 'siblingEvent'
  return type === 'DEAT' ? 'parentDeath' : null
}

/** The items, years, range and places of one person's life; a person without dated facts gets no years. */
export async function buildTimeline(db: Db, personId: string, scope: TimelineScope = 'life'): Promise<TimelineData> {
  const ownFacts = await db.query<FactRow>(`${factsWithPlaces} WHERE f.owner_type = 'person' AND f.owner_id = ? ORDER BY f.sort_order`, [personId])
  const relationships = await db.query<{ id: string; person1_id: string | null; person2_id: string | null }>(
    'SELECT id, person1_id, person2_id FROM relationships WHERE person1_id = ? OR person2_id = ? ORDER BY sort_order, id',
    [personId, personId],
  )
  const partnerOf = (relationship: (typeof relationships)[number]) => (relationship.person1_id === personId ? relationship.person2_id : relationship.person1_id)
  const relationFacts: { fact: FactRow; partnerId: string | null }[] = []
  for (const relationship of relationships) {
    const partnerId = partnerOf(relationship)
    const facts = await db.query<FactRow>(`${factsWithPlaces} WHERE f.owner_type = 'relationship' AND f.owner_id = ? ORDER BY f.rowid`, [relationship.id])
    for (const fact of facts) relationFacts.push({ fact, partnerId })
  }
  // CROSS JOIN keeps the read starting from the person's children rather than from every birth of the tree.
  const childBirths = await db.query<FactRow & { child_id: string }>(
    `SELECT ${factColumns}, pc.child_id FROM parent_child pc CROSS JOIN facts f ON f.owner_type = 'person' AND f.owner_id = pc.child_id AND f.type = 'BIRT' ` +
      'LEFT JOIN places p ON p.id = f.place_id WHERE pc.parent_id = ? ORDER BY pc.child_order, f.sort_order',
    [personId],
  )
  const partnerIds = relationships.map(partnerOf).filter((id): id is string => id !== null)
  const relatives = scope === 'family' ? await relativesOf(db, personId, partnerIds) : new Map<string, RelativeRole>()
  const relativeFacts: { fact: FactRow; relativeId: string; kind: TimelineItemKind }[] = []
  for (const [relativeId, role] of relatives) {
    const facts = await db.query<FactRow>(
      `${factsWithPlaces} WHERE f.owner_type = 'person' AND f.owner_id = ? AND f.type IN ('BIRT', 'DEAT') ORDER BY f.sort_order`,
      [relativeId],
    )
    for (const fact of facts) {
      const kind = relativeKind(role, fact.type)
      if (kind) relativeFacts.push({ fact, relativeId, kind })
    }
  }
  // Only the persons the items name: reading every name of a large tree would cost more than the rest together.
  const names = await shortNames(db, [
    ...partnerIds,
    ...childBirths.map((fact) => fact.child_id),
    ...relativeFacts.map((fact) => fact.relativeId),
  ])
  const nameOf = (id: string | null) => (id === null ? '' : (names.get(id) ?? ''))

  const birthRow = ownFacts.find((fact) => fact.type === 'BIRT')
  const deathRow = ownFacts.find((fact) => fact.type === 'DEAT')
  const birthDate = birthRow ? genDateFromColumns(birthRow) : null
  const places: string[] = []
  const notePlace = (fact: FactRow) => {
    if (fact.place_name && !places.includes(fact.place_name)) places.push(fact.place_name)
  }
  const items: TimelineItem[] = []
  const add = (item: Pick<TimelineItem, 'id' | 'layer' | 'kind' | 'personId' | 'label' | 'detail'>, fact: FactRow) => {
    const date = genDateFromColumns(fact)
    if (date.kind === 'none') return
    const sortJdn = sortDate(date)
    const year = sortJdn === null ? null : yearOfJulianDay(sortJdn)
    items.push({
      ...item,
      factId: fact.id,
      date,
      sortJdn,
      year,
      yearFrac: sortJdn === null || year === null ? null : year + (sortJdn - julianDay({ year, month: 1, day: 1 })) / 365.25,
      age: birthDate ? dateDifference(birthDate, date) : null,
    })
  }
  const joined = (...parts: (string | null)[]) => parts.filter((part): part is string => !!part).join(' · ')
  for (const fact of ownFacts) {
    notePlace(fact)
    const label = factTypeLabel(fact.type, fact.custom_type, 'nl')
    add({ id: `fact:${fact.id}`, layer: 'personal', kind: 'fact', personId, label, detail: joined(fact.description, fact.place_name) }, fact)
  }
  for (const { fact, partnerId } of relationFacts) {
    notePlace(fact)
    const label = factTypeLabel(fact.type, fact.custom_type, 'nl')
    add({ id: `fact:${fact.id}`, layer: 'personal', kind: 'marriage', personId, label, detail: joined(nameOf(partnerId), fact.place_name) }, fact)
  }
  for (const fact of childBirths) {
    const child = fact.child_id
    add({ id: `child:${child}`, layer: 'personal', kind: 'childBirth', personId: child, label: 'Kind geboren', detail: nameOf(child) }, fact)
  }
  for (const { fact, relativeId, kind } of relativeFacts) {
    add({ id: `rel:${fact.id}`, layer: 'family', kind, personId: relativeId, label: factTypeLabel(fact.type, null, 'nl'), detail: nameOf(relativeId) }, fact)
  }
  // A stable sort keeps the order of adding for equal keys; text dates go last.
  items.sort((a, b) => (a.sortJdn ?? Infinity) - (b.sortJdn ?? Infinity) || 0)

  const birthYear = birthDate ? yearOf(birthDate) : null
  const deathYear = deathRow ? yearOf(genDateFromColumns(deathRow)) : null
  const years = items.map((item) => item.year).filter((year): year is number => year !== null)
  const fromYear = birthYear ?? (years.length ? Math.min(...years) : null)
  const toYear = deathYear ?? (years.length ? Math.max(...years) : fromYear)
  const wider = widening[scope]
  return {
    items,
    birthYear,
    deathYear,
    fromYear,
    toYear,
    rangeFrom: fromYear === null ? null : fromYear - wider,
    rangeTo: toYear === null ? null : toYear + wider,
    places,
    regions: await regionsOf(db, places),
  }
}
