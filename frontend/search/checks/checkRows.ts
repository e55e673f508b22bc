// The rows the checks read for the persons of a given set: their links, relationships
// and what hangs on their facts, in parts; and the small tables the whole tree needs.
import { chunked, placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

export type PersonRow = [id: string, sex: string | null, living: number | null, exclude: number | null]
export type NameRow = [personId: string, given: string | null, surname: string | null, isPrimary: number, sortOrder: number, id: string]
export type FactRow = [
  id: string,
  ownerType: string,
  ownerId: string,
  type: string,
  custom: string | null,
  dateKind: string | null,
  date1: string | null,
  date2: string | null,
  sortOrder: number,
  createdAt: string,
]
export type RelRow = [id: string, p1: string | null, p2: string | null, type: string, sortOrder: number]
export type LinkRow = [id: string, childId: string, parentId: string, type: string, relId: string | null]
export type TargetRow = [targetType: string, targetId: string]
export type ParticipantRow = [factId: string, personId: string]
export type ExceptionRow = [ruleId: string, targetType: string, targetId: string]

export interface CheckRows {
  persons: PersonRow[]
  names: NameRow[]
  /** Facts of relationships, and those facts of persons whose date may have a bound. */
  facts: FactRow[]
  rels: RelRow[]
  links: LinkRow[]
  /** Targets ("fact" or "person") that have at least one citation. */
  cited: TargetRow[]
  participants: ParticipantRow[]
  exceptions: ExceptionRow[]
}

const personColumns = 'id, sex, living, exclude_from_checks'
const nameColumns = 'person_id, given, surname, is_primary, sort_order, id'
const factColumns = 'id, owner_type, owner_id, type, custom_type, date_kind, date1, date2, sort_order, created_at'
// No person rule looks at a fact whose date has no bound.
export const datedFacts = "date_kind NOT IN ('none', 'text') AND (date1 IS NOT NULL OR date2 IS NOT NULL)"
const relColumns = 'id, person1_id, person2_id, type, sort_order'
const linkColumns = 'id, child_id, parent_id, type, relationship_id'

/** Targets ("fact" or "person") that have at least one citation, once per citation, read `partRows` row numbers at a time. */
export function readCitedTargets(db: Db, partRows = rowsPerPart): Promise<TargetRow[]> {
  return wholeTable<TargetRow>(db, 'target_type, target_id', 'citations', "target_type IN ('fact', 'person')", partRows)
}

export function readExceptions(db: Db): Promise<ExceptionRow[]> {
  return queryPacked<ExceptionRow>(db, 'rule_id, target_type, target_id', 'FROM validation_exceptions')
}

// Rows of a large table per read: each answer is parsed in one go, so parts keep
// the page from waiting long on any one of them.
export const rowsPerPart = 10_000

/** The whole table in parts by row number, the rows `where` holds; `table` and `where` are fixed SQL. */
export async function wholeTable<T extends readonly SqlValue[]>(db: Db, columns: string, table: string, where = 'TRUE', partRows = rowsPerPart): Promise<T[]> {
  const [{ last }] = await db.query<{ last: number | null }>(`SELECT max(rowid) AS last FROM ${table}`)
  const rows: T[] = []
  for (let from = 0; from < (last ?? 0); from += partRows) {
    // By row number, not by an index of `where`: that would walk the whole index for every part.
    for (const row of await queryPacked<T>(db, columns, `FROM ${table} NOT INDEXED WHERE rowid > ? AND rowid <= ? AND ${where}`, [from, from + partRows])) rows.push(row)
  }
  return rows
}

/** The packed rows of `FROM … WHERE <column> IN (ids)`, a part of the ids per query. */
async function packedByIds<T extends readonly SqlValue[]>(db: Db, columns: string, from: string, ids: readonly string[], repeat = 1): Promise<T[]> {
  const rows: T[] = []
  for (const part of chunked([...new Set(ids)])) {
    const list = placeholderList(part.length)
    const params = Array.from({ length: repeat }, () => part).flat()
    rows.push(...(await queryPacked<T>(db, columns, from.replaceAll('(?)', `(${list})`), params)))
  }
  return rows
}

/** The parent links and relationships in which any of the persons takes part. */
export async function readCircle(db: Db, personIds: readonly string[]): Promise<{ links: LinkRow[]; rels: RelRow[] }> {
  const [links, rels] = await Promise.all([
    packedByIds<LinkRow>(db, linkColumns, 'FROM parent_child WHERE child_id IN (?) OR parent_id IN (?)', personIds, 2),
    packedByIds<RelRow>(db, relColumns, 'FROM relationships WHERE person1_id IN (?) OR person2_id IN (?)', personIds, 2),
  ])
  return { links: uniqueById(links), rels: uniqueById(rels) }
}

function uniqueById<T extends readonly [string, ...unknown[]]>(rows: T[]): T[] {
  const seen = new Set<string>()
  return rows.filter((row) => !seen.has(row[0]) && !!seen.add(row[0]))
}

/** The persons who take part (with a person) in the persons' own facts. */
export async function readParticipantIds(db: Db, personIds: readonly string[]): Promise<string[]> {
  const rows = await packedByIds<[string]>(
    db,
    'person_id',
    "FROM (SELECT DISTINCT p.person_id FROM fact_participants p JOIN facts f ON f.id = p.fact_id WHERE f.owner_type = 'person' AND f.owner_id IN (?) AND p.person_id IS NOT NULL)",
    personIds,
  )
  return rows.map(([id]) => id)
}

/** The person rows, names and own facts of the persons, the facts of the relationships, and the citations and participants of all of them. */
export async function readPersonRows(db: Db, personIds: readonly string[], relIds: readonly string[]): Promise<Omit<CheckRows, 'links' | 'rels' | 'exceptions'>> {
  const [persons, names, personFacts, relFacts] = await Promise.all([
    packedByIds<PersonRow>(db, personColumns, 'FROM persons WHERE id IN (?)', personIds),
    packedByIds<NameRow>(db, nameColumns, 'FROM names WHERE person_id IN (?)', personIds),
    packedByIds<FactRow>(db, factColumns, `FROM facts WHERE owner_type = 'person' AND owner_id IN (?) AND ${datedFacts}`, personIds),
    packedByIds<FactRow>(db, factColumns, "FROM facts WHERE owner_type = 'relationship' AND owner_id IN (?)", relIds),
  ])
  const facts = [...personFacts, ...relFacts]
  const factIds = facts.map(([id]) => id)
  const [citedFacts, citedPersons, participants] = await Promise.all([
    packedByIds<TargetRow>(db, 'target_type, target_id', "FROM (SELECT DISTINCT target_type, target_id FROM citations WHERE target_type = 'fact' AND target_id IN (?))", factIds),
    packedByIds<TargetRow>(db, 'target_type, target_id', "FROM (SELECT DISTINCT target_type, target_id FROM citations WHERE target_type = 'person' AND target_id IN (?))", personIds),
    packedByIds<ParticipantRow>(db, 'fact_id, person_id', 'FROM fact_participants WHERE person_id IS NOT NULL AND fact_id IN (?)', factIds),
  ])
  return { persons, names, facts, cited: [...citedFacts, ...citedPersons], participants }
}
