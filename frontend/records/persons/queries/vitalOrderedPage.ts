// The list sorted by a vital date, read from the stored date keys in the order of their
// index, so that a page or a position costs about its own rows rather
// than the whole tree. A person's key is the date of the first fact of the group;
// persons without such a date follow the dated ones in id order, in both directions.
// Word filters take the general path instead.
import type { VitalKind } from '@/records/facts/vitalTypes'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { personFilter, vitalKeyColumn, type PersonListScope } from './personListSource'

type Db = Pick<TreeDb, 'query'>

interface Source {
  sql: string
  params: SqlValue[]
}

function keysWhere(kind: VitalKind, scope: PersonListScope, dated: boolean, condition = ''): Source {
  const { where, params } = personFilter(scope, 'k.person_id')
  const key = `k.${vitalKeyColumn[kind]} ${dated ? 'IS NOT NULL' : 'IS NULL'}`
  return { sql: `FROM person_date_keys k ${where === '' ? 'WHERE' : `${where} AND`} ${key} ${condition}`, params }
}

async function countOf(db: Db, source: Source, params: SqlValue[] = []): Promise<number> {
  const [row] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n ${source.sql}`, [...source.params, ...params])
  return row?.n ?? 0
}

type Keyed = {
  id: string
  key: number
}

const byId = (one: Keyed, other: Keyed) => (one.id < other.id ? -1 : one.id > other.id ? 1 : 0)

/**
 * A page of the dated persons latest first. Later dates come first but equal dates keep
 * ascending ids, which no walk of the index (date, id) gives; walked backwards it gives
 * descending ids, so the page has the right dates but, for the dates it cuts into at its
 * two ends, the wrong persons of each: those are read again by id, a few rows each.
 */
async function datedDescending(db: Db, kind: VitalKind, scope: PersonListScope, limit: number, offset: number): Promise<Keyed[]> {
  const column = `k.${vitalKeyColumn[kind]}`
  const dated = keysWhere(kind, scope, true)
  const walked = await db.query<Keyed>(`SELECT k.person_id AS id, ${column} AS key ${dated.sql} ORDER BY ${column} DESC, k.person_id DESC LIMIT ? OFFSET ?`, [
    ...dated.params,
    limit,
    offset,
  ])
  if (walked.length === 0) return walked
  const sameKey = (key: number, order: 'ASC' | 'DESC', count: number, skip = 0) => {
    const source = keysWhere(kind, scope, true, `AND ${column} = ?`)
    return db.query<Keyed>(`SELECT k.person_id AS id, ${column} AS key ${source.sql} ORDER BY k.person_id ${order} LIMIT ? OFFSET ?`, [...source.params, key, count, skip])
  }
  const first = walked[0].key
  const last = walked[walked.length - 1].key
  const onPage = (key: number) => walked.filter((row) => row.key === key).length
  if (first === last) {
    // One date fills the page: as many of its persons come before the page as the walk put higher ids before it.
    const higher = keysWhere(kind, scope, true, `AND ${column} = ? AND k.person_id > ?`)
    const [{ n }] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n ${higher.sql}`, [...higher.params, first, walked[0].id])
    return sameKey(first, 'ASC', walked.length, n)
  }
  // The first date ends on this page with its highest ids; the last one, if the page is full, begins on it with its lowest.
  const [head, tail] = await Promise.all([
    offset === 0 ? walked.filter((row) => row.key === first) : sameKey(first, 'DESC', onPage(first)),
    walked.length === limit ? sameKey(last, 'ASC', onPage(last)) : walked.filter((row) => row.key === last),
  ])
  const middle = walked.filter((row) => row.key !== first && row.key !== last)
  return [...head, ...middle, ...tail].sort((one, other) => other.key - one.key || byId(one, other))
}

async function datedPage(db: Db, kind: VitalKind, scope: PersonListScope, limit: number, offset: number): Promise<Keyed[]> {
  if (scope.sort?.dir === 'desc') return datedDescending(db, kind, scope, limit, offset)
  const source = keysWhere(kind, scope, true)
  const column = `k.${vitalKeyColumn[kind]}`
  return db.query<Keyed>(`SELECT k.person_id AS id, ${column} AS key ${source.sql} ORDER BY ${column}, k.person_id LIMIT ? OFFSET ?`, [...source.params, limit, offset])
}

/** The ids of one page of the list in the order of a vital date. */
export async function vitalOrderedIds(db: Db, kind: VitalKind, scope: PersonListScope, limit: number, offset: number): Promise<string[]> {
  const datedSql = keysWhere(kind, scope, true)
  const dated = await datedPage(db, kind, scope, limit, offset)
  if (dated.length === limit) return dated.map((row) => row.id)
  // The page reaches past the last dated person into the undated ones.
  const datedTotal = dated.length > 0 ? offset + dated.length : await countOf(db, datedSql)
  const undatedSql = keysWhere(kind, scope, false)
  const undated = await db.query<{ id: string }>(`SELECT k.person_id AS id ${undatedSql.sql} ORDER BY k.person_id LIMIT ? OFFSET ?`, [
    ...undatedSql.params,
    limit - dated.length,
    Math.max(0, offset - datedTotal),
  ])
  return [...dated, ...undated].map((row) => row.id)
}

/** The 0-based place of the person in the list in the order of a vital date, or -1. */
export async function vitalOrderedPosition(db: Db, personId: string, kind: VitalKind, scope: PersonListScope): Promise<number> {
  const { where, params } = personFilter(scope, 'k.person_id')
  const column = `k.${vitalKeyColumn[kind]}`
  const listed = where === '' ? 'WHERE k.person_id = ?' : `${where} AND k.person_id = ?`
  const [own] = await db.query<{ k: number | null }>(`SELECT ${column} AS k FROM person_date_keys k ${listed}`, [...params, personId])
  if (!own) return -1
  if (own.k !== null) {
    // Earlier dates, then the same date with a smaller id; the date bound keeps to a range of the index.
    const [bound, earlier] = scope.sort?.dir === 'desc' ? ['>=', '>'] : ['<=', '<']
    const before = `AND ${column} ${bound} ? AND (${column} ${earlier} ? OR k.person_id < ?)`
    return countOf(db, keysWhere(kind, scope, true, before), [own.k, own.k, personId])
  }
  return (await countOf(db, keysWhere(kind, scope, true))) + (await countOf(db, keysWhere(kind, scope, false, 'AND k.person_id < ?'), [personId]))
}
