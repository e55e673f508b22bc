// While the filter's text only grows, as it does while one types, the persons it finds
// are among those the text before found, so its first page in name order starts no
// earlier than the first person found then: a short walk of the order from that person
// fills the page when the matches lie close together, and only otherwise are the keys
// scanned in full. What a text found is trusted only while nothing wrote to the tree:
// the page's own writes are counted by its handle, other programs' show in the
// data_version of the tree's own connection (where every pragma is read).
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { filterTerms, personFilter, type PersonListScope } from './personListSource'

export type NarrowingDb = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'writeMark'>>

interface Condition {
  sql: string
  params: SqlValue[]
}

// Missing keys order first; a walk from a person missing one starts where they begin.
interface FirstKeys {
  name: string | null
  given: string | null
  id: string
}

interface Found {
  terms: string[]
  /** The scope besides the words, which must be the same. */
  rest: string
  /** The first person listed, or null when nobody was. */
  first: FirstKeys | null
  /** The data_version read before the read that found it. */
  version: number
  writes: number
}

/** A row of the page with the keys it is ordered by. */
export interface NarrowedRow {
  id: unknown
  list_name_key: unknown
  list_given_key: unknown
}

const lastFound = new WeakMap<NarrowingDb, Found>()

// LIKE folds the case of ASCII letters only.
const folded = (term: string) => term.replace(/[A-Z]/g, (letter) => letter.toLowerCase())

/** True when every row holding all of `later` holds all of `earlier`: each earlier term lies inside a later one. */
export function narrows(earlier: readonly string[], later: readonly string[]): boolean {
  return earlier.every((term) => later.some((other) => other.includes(term)))
}

const restOf = (scope: PersonListScope) => JSON.stringify([scope.ids ?? null, scope.notSex ?? null])

async function dataVersion(db: NarrowingDb): Promise<number | null> {
  const [row] = await db.query<{ data_version: number }>('PRAGMA data_version')
  return typeof row?.data_version === 'number' ? row.data_version : null
}

const nocaseKeys = 'k.name_key COLLATE NOCASE, k.given_key COLLATE NOCASE, k.person_id'

/**
 * The ids of the first `limit` persons under the scope among the `walk` keys in name
 * order from `first` on. The first key bounds the index range; the row value then skips
 * the keys of that name before the person.
 */
export function walkFromSql(scope: PersonListScope, first: FirstKeys, limit: number, walk: number): Condition {
  const { where, params } = personFilter(scope, 'k.person_id')
  const from: Condition =
    first.name === null
      ? { sql: '', params: [] }
      : first.given === null
        ? { sql: 'WHERE k.name_key COLLATE NOCASE >= ?', params: [first.name] }
        : { sql: `WHERE k.name_key COLLATE NOCASE >= ? AND (${nocaseKeys}) >= (?, ?, ?)`, params: [first.name, first.name, first.given, first.id] }
  return {
    sql:
      'SELECT k.person_id AS id FROM (SELECT k.person_id AS person_id, k.words AS words, k.name_key AS name_key, k.given_key AS given_key ' +
      `FROM person_list_keys k ${from.sql} ORDER BY ${nocaseKeys} LIMIT ?) k ${where} ORDER BY ${nocaseKeys} LIMIT ?`,
    params: [...from.params, walk, ...params, limit],
  }
}

function firstKeysOf(rows: readonly NarrowedRow[]): FirstKeys | null {
  const [row] = rows
  if (!row) return null
  const key = (value: unknown) => (value === null || value === undefined ? null : String(value))
  const name = key(row.list_name_key)
  return { name, given: name === null ? null : key(row.list_given_key), id: String(row.id) }
}

/**
 * The first page in ascending name order under a filter with words: from a walk after
 * the first person an earlier text found when this text narrows it, else from `read`,
 * whose rows then serve the next text. Any other page is `read` alone.
 */
export async function narrowedFirstPage<T extends NarrowedRow>(
  db: NarrowingDb,
  scope: PersonListScope,
  limit: number,
  offset: number,
  walk: number,
  rowsOf: (ids: Condition) => Promise<T[]>,
  read: () => Promise<T[]>,
): Promise<T[]> {
  const terms = filterTerms(scope.filter).map(folded)
  if (offset !== 0 || terms.length === 0 || scope.sort?.dir === 'desc' || !db.writeMark) return read()
  const rest = restOf(scope)
  const before = lastFound.get(db)
  if (before && before.rest === rest && narrows(before.terms, terms) && db.writeMark() === before.writes) {
    const rows = before.first === null ? [] : await rowsOf(walkFromSql(scope, before.first, limit, walk))
    if (before.first === null || rows.length === limit) {
      // Read after the walk: unchanged, nothing was written between the earlier read and it.
      if ((await dataVersion(db)) === before.version && db.writeMark() === before.writes) {
        remember(db, { ...before, terms }, rows)
        return rows
      }
    }
  }
  const writes = db.writeMark()
  const version = writes === null ? null : await dataVersion(db)
  const rows = await read()
  if (writes !== null && version !== null && db.writeMark() === writes) remember(db, { terms, rest, version, writes, first: null }, rows)
  else lastFound.delete(db)
  return rows
}

function remember<T extends NarrowedRow>(db: NarrowingDb, found: Found, rows: readonly T[]): void {
  lastFound.set(db, { ...found, first: firstKeysOf(rows) })
}
