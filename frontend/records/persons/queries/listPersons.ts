import { displayName, listName } from '@/records/names'
import { genDateFromColumns, type GenDate } from '@/records/dates'
import { VITAL_TYPES, type VitalKind } from '@/records/facts/vitalTypes'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import {
  defaultScanParting,
  nameOrderedIdsFromEndSql,
  nameOrderedIdsSql,
  pageOfParts,
  partedNameOrderedIdsSql,
  type KeyedRow,
  type ScanParting,
} from './nameOrderedPage'
import {
  birthPlaceJoin,
  childCount,
  defaultPersonSort,
  filterTerms,
  listKeysJoin,
  listNameJoin,
  personOrder,
  vitalAlias,
  vitalJoins,
  type PersonListScope,
} from './personListSource'
import { keyedOrderIds, keyedOrderOf } from './keyedOrderPage'
import { narrowedFirstPage, type NarrowingDb } from './narrowedPage'
import { unkeyedOrderIds } from './unkeyedOrderPage'

export const listNameParts = ['given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title', 'sort_as'] as const
export type ListNamePart = (typeof listNameParts)[number]

export interface PersonListRow extends Record<VitalKind, GenDate> {
  id: string
  sex: string
  living: boolean | null
  shielded?: true
  name: Record<ListNamePart, string | null>
  displayName: string
  listName: string
  birthPlace: string | null
  childCount: number
  updatedAt: string
}

export interface PersonListPage extends PersonListScope {
  limit?: number
  offset?: number
}

const text = (value: unknown) => (typeof value === 'string' ? value : null)

const vitalColumns = VITAL_TYPES.map(({ kind }) => {
  const alias = vitalAlias[kind]
  return `${alias}.date_kind AS ${kind}_kind, ${alias}.date1 AS ${kind}_date1, ${alias}.date2 AS ${kind}_date2, ${alias}.date_text AS ${kind}_text`
}).join(', ')

const rowColumns =
  `p.id, p.sex, p.living, p.privacy, p.updated_at, ${listNameParts.map((part) => `n.${part}`).join(', ')}, ${vitalColumns}, ` +
  `bp.name AS birth_place, (${childCount}) AS child_count`

/** The list source's columns from `persons p` on, for the rows of one page. */
export const personListFrom = `FROM persons p ${listNameJoin} ${vitalJoins} ${birthPlaceJoin}`

/** A page of the person list, filtered and sorted. */
export async function listPersons(db: NarrowingDb, page: PersonListPage = {}, parting = defaultScanParting): Promise<PersonListRow[]> {
  const limit = page.limit ?? 100
  const offset = page.offset ?? 0
  if ((page.sort ?? defaultPersonSort).column === 'name') return (await nameOrderedRows(db, page, limit, offset, parting)).map(personListRowOf)
  // The page's persons first, in order, from only what orders them; then their rows.
  const ids = await orderedIds(db, page, limit, offset)
  if (ids.length === 0) return []
  const rows = await db.query(`SELECT ${rowColumns} ${personListFrom} WHERE p.id IN (SELECT value FROM json_each(?))`, [JSON.stringify(ids)])
  const byId = new Map(rows.map((row) => [String(row.id), row]))
  return ids.flatMap((id) => {
    const row = byId.get(id)
    return row ? [personListRowOf(row)] : []
  })
}

// In name order the page's ids come from the keys alone, so one statement picks them and
// reads their rows, ordered again by the same keys; under a filter the scan of the keys
// may be read in parts side by side, each reading the rows of its first matches, and the
// page picked among their answers; without one a page near the end is picked from there.
// A first page of a large tree under a text that only grew may come from a short walk
// instead; in a small one the scan costs less than the walk's reads.
async function nameOrderedRows(db: NarrowingDb, page: PersonListPage, limit: number, offset: number, parting: ScanParting): Promise<Row[]> {
  const rowsOf = (ids: { sql: string; params: SqlValue[] }) =>
    db.query<Row & KeyedRow>(
      `SELECT ${rowColumns}, k.name_key AS list_name_key, k.given_key AS list_given_key ${personListFrom} ${listKeysJoin} WHERE p.id IN (${ids.sql}) ORDER BY ${personOrder(page.sort)}`,
      ids.params,
    )
  const parts = await partedNameOrderedIdsSql(db, page, limit, offset, parting)
  if (!parts) return rowsOf((await nameOrderedIdsFromEndSql(db, page, limit, offset)) ?? nameOrderedIdsSql(page, limit, offset))
  return narrowedFirstPage(db, page, limit, offset, parting.narrowingWalk, rowsOf, async () => pageOfParts((await Promise.all(parts.map(rowsOf))).flat(), page, limit, offset))
}

async function orderedIds(db: Pick<TreeDb, 'query'>, page: PersonListPage, limit: number, offset: number): Promise<string[]> {
  if (filterTerms(page.filter).length > 0) return unkeyedOrderIds(db, page, limit, offset)
  const keyed = keyedOrderOf(page.sort)
  return keyed ? keyedOrderIds(db, keyed, page, limit, offset) : unkeyedOrderIds(db, page, limit, offset)
}

function personListRowOf(row: Row): PersonListRow {
  const name = Object.fromEntries(listNameParts.map((part) => [part, text(row[part])])) as Record<ListNamePart, string | null>
  const vitals = Object.fromEntries(
    VITAL_TYPES.map(({ kind }) => [
      kind,
      genDateFromColumns({ date_kind: text(row[`${kind}_kind`]), date1: text(row[`${kind}_date1`]), date2: text(row[`${kind}_date2`]), date_text: text(row[`${kind}_text`]) }),
    ]),
  ) as Record<VitalKind, GenDate>
  const listed: PersonListRow = {
    id: String(row.id),
    sex: String(row.sex),
    living: row.living == null ? null : row.living === 1,
    name,
    displayName: displayName(name),
    listName: listName(name),
    ...vitals,
    birthPlace: text(row.birth_place),
    childCount: Number(row.child_count),
    updatedAt: String(row.updated_at),
  }
  if (row.privacy === 'shielded') listed.shielded = true
  return listed
}
