// The list sorted by name, read from the stored list keys (one row per person, a
// person without names with empty keys) in the order of their index, so that a page
// or a position costs about its own rows rather than the whole tree.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { FROM_END_BEYOND, pageFromEnd } from './pageFromEnd'
import { filterTerms, personFilter, type PersonListScope, type SqlCondition } from './personListSource'

interface Condition {
  sql: string
  params: SqlValue[]
}

const and = (a: Condition, b: Condition): Condition => ({ sql: `${a.sql} AND ${b.sql}`, params: [...a.params, ...b.params] })

const hasWords = (scope: PersonListScope) => filterTerms(scope.filter).length > 0

// Words are matched anywhere in a name, which no index serves: a plain scan of the
// keys, with the few matches sorted, beats walking the order index row by row.
const keysTable = (scope: PersonListScope) => (hasWords(scope) ? 'person_list_keys k NOT INDEXED' : 'person_list_keys k')

const scopeOf = (scope: PersonListScope): SqlCondition => personFilter(scope, 'k.person_id')

// Equal keys go by id, ascending in both directions, as the list's own order has them.
function keyOrder(scope: PersonListScope): string {
  const dir = scope.sort?.dir === 'desc' ? 'DESC' : 'ASC'
  return `ORDER BY k.name_key COLLATE NOCASE ${dir}, k.given_key COLLATE NOCASE ${dir}, k.person_id`
}

// The same order backwards: a page near the end is walked to from there.
function reversedKeyOrder(scope: PersonListScope): string {
  const dir = scope.sort?.dir === 'desc' ? 'ASC' : 'DESC'
  return `ORDER BY k.name_key COLLATE NOCASE ${dir}, k.given_key COLLATE NOCASE ${dir}, k.person_id DESC`
}

/**
 * Without words, the statement of the ids of a page that lies nearer the end of the list
 * than its start: picked in the reverse order from the end, for the page's rows are
 * ordered again. Null for any other page, which `nameOrderedIdsSql` picks.
 */
export async function nameOrderedIdsFromEndSql(
  db: Pick<TreeDb, 'query'>,
  scope: PersonListScope,
  limit: number,
  offset: number,
  beyond = FROM_END_BEYOND,
): Promise<Condition | null> {
  if (hasWords(scope) || offset < beyond) return null
  const { where, params } = scopeOf(scope)
  const [counted] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n FROM person_list_keys k ${where}`, params)
  const backwards = pageFromEnd(counted?.n ?? 0, limit, offset)
  if (!backwards) return null
  return { sql: `SELECT k.person_id AS id FROM person_list_keys k ${where} ${reversedKeyOrder(scope)} LIMIT ? OFFSET ?`, params: [...params, backwards.limit, backwards.offset] }
}

/**
 * The statement of the ids of one page of the list in name order, to be read inside a
 * statement of the page's rows, so that a page costs one round trip.
 */
export function nameOrderedIdsSql(scope: PersonListScope, limit: number, offset: number): Condition {
  const { where, params } = scopeOf(scope)
  return { sql: `SELECT k.person_id AS id FROM ${keysTable(scope)} ${where} ${keyOrder(scope)} LIMIT ? OFFSET ?`, params: [...params, limit, offset] }
}

type OwnKeys = { k1: string | null; k2: string | null }

/**
 * The keys that come before the person's own, as conditions that exclude each other:
 * NULL keys come first ascending and last descending; equal keys are ordered by id.
 */
function keysBefore(own: OwnKeys, personId: string, desc: boolean): Condition[] {
  const nocase = (column: string) => `${column} COLLATE NOCASE`
  const before = (column: string, value: string | null): Condition[] => {
    if (desc) return value === null ? [{ sql: `${column} IS NOT NULL`, params: [] }] : [{ sql: `${nocase(column)} > ?`, params: [value] }]
    return value === null ? [] : [{ sql: `${column} IS NULL`, params: [] }, { sql: `${nocase(column)} < ?`, params: [value] }]
  }
  const same = (column: string, value: string | null): Condition =>
    value === null ? { sql: `${column} IS NULL`, params: [] } : { sql: `${nocase(column)} = ?`, params: [value] }
  const sameName = same('k.name_key', own.k1)
  return [
    ...before('k.name_key', own.k1),
    ...before('k.given_key', own.k2).map((condition) => and(sameName, condition)),
    and(and(sameName, same('k.given_key', own.k2)), { sql: 'k.person_id < ?', params: [personId] }),
  ]
}

/**
 * The 0-based place of the person in the list in name order, or -1: the number of
 * listed persons whose keys come before the person's own.
 */
export async function nameOrderedPosition(db: Pick<TreeDb, 'query'>, personId: string, scope: PersonListScope): Promise<number> {
  const { where, params } = scopeOf(scope)
  const listed = where === '' ? 'WHERE k.person_id = ?' : `${where} AND k.person_id = ?`
  const [own] = await db.query<OwnKeys>(`SELECT k.name_key AS k1, k.given_key AS k2 FROM person_list_keys k ${listed}`, [...params, personId])
  if (!own) return -1
  const conditions = keysBefore(own, personId, scope.sort?.dir === 'desc')
  const counted = (condition: Condition) => ({
    sql: `SELECT COUNT(*) FROM ${keysTable(scope)} ${where === '' ? 'WHERE' : `${where} AND`} (${condition.sql})`,
    params: [...params, ...condition.params],
  })
  // Without words each condition is a range of the order index, counted on its own;
  // with words one scan of the keys tests them all.
  const parts = hasWords(scope)
    ? [counted({ sql: conditions.map((c) => `(${c.sql})`).join(' OR '), params: conditions.flatMap((c) => c.params) })]
    : conditions.map(counted)
  const [row] = await db.query<{ n: number }>(`SELECT ${parts.map((part) => `(${part.sql})`).join(' + ')} AS n`, parts.flatMap((part) => part.params))
  return row?.n ?? -1
}

/** When a filtered page's scan of the keys is cut into parts, which the back end reads side by side. */
export interface ScanParting {
  parts: number
  /** Fewer keys are scanned at once in a few milliseconds, sooner than parts are handed out. */
  fromKeys: number
  /** A page ending deeper is read in one scan: each part would answer every row up to the page's end. */
  upToRow: number
  /** A first page under a text that only grew first walks this many keys from the first person the text before found. */
  narrowingWalk: number
}

export const defaultScanParting: ScanParting = { parts: 4, fromKeys: 200_000, upToRow: 1_000, narrowingWalk: 2_000 }

// The last rowid of each tree's keys as last read. The parts need it only to be even (the
// last part has no end), so a page uses the one read before and reads it again behind.
const lastKeyRowids = new WeakMap<Pick<TreeDb, 'query'>, Promise<number>>()

function lastKeyRowid(db: Pick<TreeDb, 'query'>): Promise<number> {
  const known = lastKeyRowids.get(db)
  const fresh = db.query<{ last: number | null }>('SELECT max(rowid) AS last FROM person_list_keys').then(([keys]) => keys?.last ?? 0)
  lastKeyRowids.set(db, fresh.catch(() => known ?? 0))
  return known ?? fresh
}

/**
 * Under a filter with words, the statements of the ids each part of the keys (by rowid)
 * gives: its first matches in name order, as many as end the page, so that their union,
 * ordered and cut as the page is (`pageOfParts`), gives the page. Null when the page is
 * read in one scan (`nameOrderedIdsSql`).
 */
export async function partedNameOrderedIdsSql(
  db: Pick<TreeDb, 'query'>,
  scope: PersonListScope,
  limit: number,
  offset: number,
  parting: ScanParting = defaultScanParting,
): Promise<Condition[] | null> {
  if (!hasWords(scope) || offset + limit > parting.upToRow) return null
  const last = await lastKeyRowid(db)
  if (last < parting.fromKeys) return null
  const { where, params } = scopeOf(scope)
  const step = Math.ceil(last / parting.parts)
  return Array.from({ length: parting.parts }, (_, part) => ({
    sql: `SELECT k.person_id AS id FROM ${keysTable(scope)} ${where} AND k.rowid > ? AND k.rowid <= ? ${keyOrder(scope)} LIMIT ?`,
    params: [...params, part * step, part === parting.parts - 1 ? Number.MAX_SAFE_INTEGER : (part + 1) * step, offset + limit],
  }))
}

/** A row of a part, with the name keys it was ordered by. */
export interface KeyedRow {
  id: unknown
  list_name_key: unknown
  list_given_key: unknown
}

// UTF-16 code units in the order of the UTF-8 bytes SQLite compares: surrogates, which
// stand for code points beyond U+FFFF, after the units from U+E000 on.
const byteRank = (unit: number) => (unit >= 0xd800 && unit <= 0xdfff ? unit + 0x2000 : unit >= 0xe000 ? unit - 0x800 : unit)

const foldAscii = (text: string) => text.replace(/[A-Z]/g, (letter) => letter.toLowerCase())

/** Two texts as SQLite's NOCASE collation orders them: ASCII letters without case, all else by its bytes; NULL first. */
export function compareNocase(one: unknown, other: unknown): number {
  if (one === null || other === null) return one === other ? 0 : one === null ? -1 : 1
  const a = foldAscii(String(one))
  const b = foldAscii(String(other))
  for (let at = 0; at < Math.min(a.length, b.length); at++) {
    const difference = byteRank(a.charCodeAt(at)) - byteRank(b.charCodeAt(at))
    if (difference !== 0) return difference
  }
  return a.length - b.length
}

/** The page among the rows the parts gave, in the order `keyOrder` gives them. */
export function pageOfParts<T extends KeyedRow>(rows: readonly T[], scope: PersonListScope, limit: number, offset: number): T[] {
  const sign = scope.sort?.dir === 'desc' ? -1 : 1
  const ids = (one: T, other: T) => (String(one.id) < String(other.id) ? -1 : String(one.id) > String(other.id) ? 1 : 0)
  const ordered = [...rows].sort(
    (one, other) => sign * compareNocase(one.list_name_key, other.list_name_key) || sign * compareNocase(one.list_given_key, other.list_given_key) || ids(one, other),
  )
  return ordered.slice(offset, offset + limit)
}
